// Profile reports: one side's profile arrives as 33 reports of 31 pixel values each.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "base/report_format.h"
#include "base/sensor_frame.h"

namespace quorix {

// Byte 1 of a report: 0 .. 32 left reports, 33 .. 65 right reports.
inline constexpr std::size_t REPORT_KIND_BYTE = 1;
// Pixel value k of a profile report sits at bytes 3 + 2k (low) and 4 + 2k (high).
inline constexpr std::size_t PIXEL_VALUES_OFFSET = 3;
// The last report of a side; its arrival completes the side.
inline constexpr int LAST_SEQUENCE = REPORTS_PER_SIDE - 1;

struct ProfileSlot {
  Side side;
  int sequence;  // 0 .. 32: the report carries pixels 31 * sequence .. 31 * sequence + 30
};

// Side and sequence number of a profile report kind; no value for any other kind.
std::optional<ProfileSlot> ProfileSlotOf(std::uint8_t kind);

// Little-endian pixel value; a value with bit 15 set reads as 0.
constexpr std::int32_t DecodePixelValue(std::uint8_t low, std::uint8_t high) {
  return (high & 0x80) != 0 ? 0 : (static_cast<std::int32_t>(high) << 8) | low;
}

// Places the report's 31 values into the side's assembly buffer; sequence 0 first clears pixels
// 0 .. 999 (1000 .. 1022 keep their values). Returns true when the report completes the side.
bool StoreProfileReport(SensorFrame& frame, ProfileSlot slot,
                        std::span<const std::uint8_t, REPORT_SIZE> report);

}  // namespace quorix
