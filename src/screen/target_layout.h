// Where the nine calibration targets and the twelve fine-tune targets lie on the screen, in
// screen pixels with the origin at the top-left corner.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/touch_points.h"

namespace quorix {

// Distance of the outer targets from the screen edges, in pixels.
inline constexpr std::int32_t CALIBRATION_TARGET_MARGIN = 40;
inline constexpr std::int32_t FINE_TUNE_TARGET_MARGIN = 15;

// Nine calibration targets in entries 0 .. 8; the remaining slots are not laid out.
using CalibrationTargets = std::array<Point, 20>;
// Twelve fine-tune targets, x then y, row by row from the top, each row from left to right.
using FineTuneTargets = std::array<std::array<double, 2>, 12>;

// Fills entries 0 .. 8: the top row left to right, the middle row right to left, the bottom
// row left to right. Entries 9 .. 19 are left as they are.
void LayoutCalibrationTargets(std::int32_t width, std::int32_t height, CalibrationTargets& targets);

// Fills all twelve entries: columns 15, W/3, (2 W)/3, W - 15 and rows 15, H/2, H - 15.
void LayoutFineTuneTargets(std::int32_t width, std::int32_t height, FineTuneTargets& targets);

// How far the outer fine-tune targets are shown inside their table positions: 15 pixels from
// the edges a panel's frame hides half of each target, so they are shown as far in as the
// calibration targets. The fine tune compares the x of the touches within each column only, so
// moving a whole column or row changes nothing it computes.
inline constexpr std::int32_t FINE_TUNE_SHOWN_INSET =
    CALIBRATION_TARGET_MARGIN - FINE_TUNE_TARGET_MARGIN;

// Where fine-tune target `index` (0 .. 11) is shown and touched: its table position, the outer
// columns and rows moved in by FINE_TUNE_SHOWN_INSET.
std::array<double, 2> ShownFineTuneTarget(const FineTuneTargets& targets, std::size_t index);

}  // namespace quorix
