/*
 * Turns a report kind into a side and sequence number, and copies that report's pixel values to
 * the place in the side's raw buffer that the sequence gives.
 */
#include "device/profile_report.h"

#include <algorithm>

namespace quorix {

std::optional<ProfileSlot> ProfileSlotOf(std::uint8_t kind) {
  if (kind < REPORTS_PER_SIDE) {
    return ProfileSlot{Side::Left, kind};
  }
  if (kind < 2 * REPORTS_PER_SIDE) {
    // Kind 40 is the right side's sequence 40 - 33 = 7.
    return ProfileSlot{Side::Right, kind - REPORTS_PER_SIDE};
  }
  return std::nullopt;
}

bool StoreProfileReport(SensorFrame& frame, ProfileSlot slot,
                        std::span<const std::uint8_t, REPORT_SIZE> report) {
  ProfileArray& raw = frame.Raw(slot.side);
  if (slot.sequence == 0) {
    std::fill_n(raw.begin(), PROFILE_PIXELS, 0);
  }
  // Sequence 32 fills 992 .. 1022.
  const auto first = static_cast<std::size_t>(VALUES_PER_REPORT * slot.sequence);
  for (std::size_t k = 0; k < VALUES_PER_REPORT; ++k) {
    const std::size_t at = PIXEL_VALUES_OFFSET + 2 * k;
    raw[first + k] = DecodePixelValue(report[at], report[at + 1]);
  }
  return slot.sequence == LAST_SEQUENCE;
}

}  // namespace quorix
