// One HID interface as the system's enumeration reports it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorix {

struct HidInterfaceInfo {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint16_t versionNumber = 0;
  std::string path;
  // The interface's HID report descriptor; empty when the system did not give it.
  std::vector<std::uint8_t> reportDescriptor{};
  // The serial number string the device reports; empty when it reports none.
  std::string serial{};
};

}  // namespace quorix
