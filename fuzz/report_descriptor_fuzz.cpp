// Reads arbitrary bytes as a HID report descriptor, whole and cut at every length up to 64, and
// checks what the reading promises: reports with IDs only in a numbered descriptor, the panel's
// vendor interface only in a well-formed, unnumbered descriptor with 64-byte reports, and a choice
// among interfaces with such descriptors that always matches the identifiers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "device/panel_identity.h"
#include "device/report_descriptor.h"

namespace {

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

void Examine(std::span<const std::uint8_t> bytes) {
  const quorix::ReportDescriptorInfo info = quorix::ParseReportDescriptor(bytes);
  // A report cannot hold more bits than eight per byte of a descriptor can announce without
  // saturating, and only a numbered descriptor has reports with IDs.
  for (std::size_t id = 1; id < quorix::REPORT_IDS; ++id) {
    Check(info.numbered || (info.inputBits[id] | info.outputBits[id] | info.featureBits[id]) == 0);
  }
  if (quorix::IsPanelVendorDescriptor(bytes)) {
    Check(info.wellFormed && !info.numbered && info.collectionCount > 0);
    Check(info.inputBits[0] == 512 && info.outputBits[0] == 512);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> whole(data, size);
  Examine(whole);
  for (std::size_t length = 0; length < size && length <= 64; ++length) {
    // Each cut gets a buffer of exactly its length, so any read past it is reported.
    const std::vector<std::uint8_t> cut(data, data + length);
    Examine(cut);
  }
  const std::vector<quorix::HidInterfaceInfo> interfaces = {
      {0x1737, 0x1129, 0x0100, "a", {data, data + size / 2}},
      {0x1111, 0x1129, 0x0100, "b", {data + size / 2, data + size}},
      {0x29B6, 0xF222, 0x0100, "c", {data, data + size}},
  };
  const auto chosen = quorix::ChoosePanelInterface(quorix::DeviceIdentifiers{}, interfaces);
  Check(chosen && *chosen != 1);
  return 0;
}
