// What a HID report descriptor says about its interface: the usages of its top-level collections
// and the size of each of its reports. Enough to tell the panel's vendor interface from the touch
// interface beside it on the same USB device.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quorix {

// Top-level collections beyond this many are counted but not listed.
inline constexpr std::size_t LISTED_COLLECTIONS = 8;
// Report IDs run from 1 to 255; reports without an ID count as ID 0.
inline constexpr std::size_t REPORT_IDS = 256;

struct ReportDescriptorInfo {
  // Every item was read whole, every collection opened was closed and none closed that was not
  // open. What was read before a fault is kept.
  bool wellFormed = false;
  // A Report ID item was seen: every report starts with its ID byte.
  bool numbered = false;
  // Usage (page << 16 | id) of each top-level collection, in order.
  std::array<std::uint32_t, LISTED_COLLECTIONS> collections{};
  std::size_t collectionCount = 0;
  // Size in bits of each input, output and feature report by report ID, the ID byte not counted.
  // Each saturates at the largest 32-bit value.
  std::array<std::uint32_t, REPORT_IDS> inputBits{};
  std::array<std::uint32_t, REPORT_IDS> outputBits{};
  std::array<std::uint32_t, REPORT_IDS> featureBits{};
};

// Reads the descriptor's short and long items. Never reads outside `bytes`; a descriptor cut
// short, an item of the reserved type, a report ID of 0 or above 255, an unbalanced collection or
// push/pop of more than 8 global states ends the reading with wellFormed false.
ReportDescriptorInfo ParseReportDescriptor(std::span<const std::uint8_t> bytes);

// Whole bytes that a report of `bits` bits takes.
inline std::uint32_t ReportBytes(std::uint32_t bits) {
  return bits / 8 + (bits % 8 != 0 ? 1 : 0);
}

// The usage page of a collection usage.
inline std::uint16_t UsagePage(std::uint32_t usage) {
  return static_cast<std::uint16_t>(usage >> 16);
}

// True for the descriptor of the panel's vendor interface: well formed, every top-level
// collection (at least one) on a vendor-defined usage page (0xFF00 .. 0xFFFF), reports without
// IDs, and a 64-byte input and a 64-byte output report.
bool IsPanelVendorDescriptor(std::span<const std::uint8_t> bytes);

}  // namespace quorix
