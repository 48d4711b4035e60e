// The panel's vendor interface, the one Quorix speaks: a vendor-defined collection with one
// 64-byte input and one 64-byte output report, without report IDs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorix::sim {

// Length of its input and output reports (the report ID byte 0 in front is not sent).
inline constexpr std::size_t VENDOR_REPORT_LENGTH = 64;

// Its HID report descriptor.
std::span<const std::uint8_t> VendorReportDescriptor();

}  // namespace quorix::sim
