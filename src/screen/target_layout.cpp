/*
 * Derives target positions from the screen size. Both tables combine a few column and row
 * coordinates, and ShownFineTuneTarget computes a drawn position from the fine-tune table without
 * changing it. No size is refused: below a width of 80 the right calibration column falls left of
 * the left one.
 */
#include "screen/target_layout.h"

#include <cstddef>

#include "base/int32_math.h"

namespace quorix {

void LayoutCalibrationTargets(std::int32_t width, std::int32_t height,
                              CalibrationTargets& targets) {
  const std::int32_t left = CALIBRATION_TARGET_MARGIN;
  const std::int32_t centre = width / 2;
  const std::int32_t right = WrapSub(width, CALIBRATION_TARGET_MARGIN);
  const std::int32_t top = CALIBRATION_TARGET_MARGIN;
  const std::int32_t middle = height / 2;
  const std::int32_t bottom = WrapSub(height, CALIBRATION_TARGET_MARGIN);

  // For 1920 x 1080 the columns are 40, 960, 1880 and the rows 40, 540, 1040.
  targets[0] = {left, top};
  targets[1] = {centre, top};
  targets[2] = {right, top};
  targets[3] = {right, middle};
  targets[4] = {centre, middle};
  targets[5] = {left, middle};
  targets[6] = {left, bottom};
  targets[7] = {centre, bottom};
  targets[8] = {right, bottom};
}

// Integer division fixes the inner columns: for W = 800 they are 266 and 533, while doubling W / 3
// would give 532.
void LayoutFineTuneTargets(std::int32_t width, std::int32_t height, FineTuneTargets& targets) {
  // The third column is (2 W) / 3, not twice W / 3.
  const std::int32_t columns[4] = {FINE_TUNE_TARGET_MARGIN, width / 3, WrapMul(2, width) / 3,
                                   WrapSub(width, FINE_TUNE_TARGET_MARGIN)};
  const std::int32_t rows[3] = {FINE_TUNE_TARGET_MARGIN, height / 2,
                                WrapSub(height, FINE_TUNE_TARGET_MARGIN)};
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t column = 0; column < 4; ++column) {
      // ShownFineTuneTarget splits an index by the same row-by-row order, so the two must change
      // together.
      targets[4 * row + column] = {static_cast<double>(columns[column]),
                                   static_cast<double>(rows[row])};
    }
  }
}

std::array<double, 2> ShownFineTuneTarget(const FineTuneTargets& targets, std::size_t index) {
  constexpr std::size_t COLUMNS = 4;
  constexpr std::size_t ROWS = 3;
  const std::size_t column = index % COLUMNS;
  const std::size_t row = index / COLUMNS;
  const double inset = FINE_TUNE_SHOWN_INSET;
  // The sign points inwards. Index 7 is column 3, row 1: x moves 25 pixels left and y stays.
  const double inX = column == 0 ? inset : column == COLUMNS - 1 ? -inset : 0.0;
  const double inY = row == 0 ? inset : row == ROWS - 1 ? -inset : 0.0;
  return {targets[index][0] + inX, targets[index][1] + inY};
}

}  // namespace quorix
