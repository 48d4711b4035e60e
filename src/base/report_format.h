// Sizes and kinds of the panel's HID reports.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorix {

// Every input and output report is 65 bytes, the report ID byte included.
inline constexpr std::size_t REPORT_SIZE = 65;
// A profile report carries 31 pixel values; 33 reports make one side (pixels 0 .. 1022).
inline constexpr int VALUES_PER_REPORT = 31;
inline constexpr int REPORTS_PER_SIDE = 33;
// Length of every profile and reference array, and the number of pixels a sensor has.
inline constexpr int PROFILE_CAPACITY = 1100;
inline constexpr int PROFILE_PIXELS = 1000;
// Kind byte of the report in which the panel sends its own shadow edges and geometry.
inline constexpr std::uint8_t SHADOW_REPORT_KIND = 0xF1;

}  // namespace quorix
