/*
 * Pins where the targets lie for given screen sizes: nine calibration points 40 pixels in from the
 * edges and twelve fine tune points 15 pixels in. The layout functions fill a table the caller
 * owns, so the tests check what is written, what is left alone and how odd, tiny and extreme sizes
 * come out. The last test passes the fine tune table on to ShownFineTuneTarget, whose points must
 * lie further in than the table's own.
 */
#include "screen/target_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <utility>

namespace quorix {
namespace {

TEST(CalibrationTargetsTest, FullHdScreen) {
  CalibrationTargets targets{};
  LayoutCalibrationTargets(1920, 1080, targets);
  // The order snakes: top row left to right, middle row right to left, bottom row left to right,
  // so slot 3 is at the right edge. 1880 is 1920 - 40 and 1040 is 1080 - 40.
  const std::array<Point, 9> expected{{{40, 40},
                                       {960, 40},
                                       {1880, 40},
                                       {1880, 540},
                                       {960, 540},
                                       {40, 540},
                                       {40, 1040},
                                       {960, 1040},
                                       {1880, 1040}}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(targets[i], expected[i]) << "target " << i;
  }
}

// Half of 1365 is 682.5 and half of 767 is 383.5; both lose the fraction. The far edges need no
// division: 1365 - 40 = 1325.
TEST(CalibrationTargetsTest, OddSizeTruncatesTheHalf) {
  CalibrationTargets targets{};
  LayoutCalibrationTargets(1365, 767, targets);
  EXPECT_EQ(targets[1], (Point{682, 40}));
  EXPECT_EQ(targets[3], (Point{1325, 383}));
  EXPECT_EQ(targets[4], (Point{682, 383}));
  EXPECT_EQ(targets[8], (Point{1325, 727}));
}

TEST(CalibrationTargetsTest, LeavesTheSpareSlotsAloneAndFollowsASizeChange) {
  CalibrationTargets targets{};
  for (std::size_t i = 9; i < targets.size(); ++i) {
    // The marker differs from slot to slot, so a value moved between spare slots would show as
    // well as an overwritten one.
    targets[i] = {static_cast<std::int32_t>(i), -1};
  }
  LayoutCalibrationTargets(1920, 1080, targets);
  // Laid out again over the same table: a centre left at {960, 540} would mean the old size had
  // stuck.
  LayoutCalibrationTargets(1024, 768, targets);
  EXPECT_EQ(targets[4], (Point{512, 384}));
  EXPECT_EQ(targets[8], (Point{984, 728}));
  for (std::size_t i = 9; i < targets.size(); ++i) {
    EXPECT_EQ(targets[i], (Point{static_cast<std::int32_t>(i), -1})) << "slot " << i;
  }
}

TEST(FineTuneTargetsTest, FullHdScreen) {
  FineTuneTargets targets{};
  LayoutFineTuneTargets(1920, 1080, targets);
  // The inner columns stand at a third and two thirds of the width, 1920 / 3 = 640 and 2 * 1920 /
  // 3 = 1280.
  const double columns[4] = {15, 640, 1280, 1905};
  const double rows[3] = {15, 540, 1065};
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t column = 0; column < 4; ++column) {
      const auto& target = targets[4 * row + column];
      EXPECT_EQ(target[0], columns[column]) << "row " << row << " column " << column;
      EXPECT_EQ(target[1], rows[row]) << "row " << row << " column " << column;
    }
  }
  EXPECT_EQ(targets[5], (std::array<double, 2>{640.0, 540.0}));
  EXPECT_EQ(targets[11], (std::array<double, 2>{1905.0, 1065.0}));
}

TEST(FineTuneTargetsTest, ColumnsOfOddWidths) {
  // Width 1280 fixes the order of the arithmetic: 2 * 1280 / 3 is 853, while doubling the
  // truncated third, 2 * 426, would give 852.
  struct Case {
    std::int32_t width;
    double second;
    double third;
    double fourth;
  };
  const Case cases[] = {
      {1280, 426, 853, 1265},
      {1366, 455, 910, 1351},
      {1024, 341, 682, 1009},
  };
  for (const Case& c : cases) {
    FineTuneTargets targets{};
    LayoutFineTuneTargets(c.width, 767, targets);
    for (std::size_t row = 0; row < 3; ++row) {
      EXPECT_EQ(targets[4 * row + 0][0], 15.0) << c.width;
      EXPECT_EQ(targets[4 * row + 1][0], c.second) << c.width;
      EXPECT_EQ(targets[4 * row + 2][0], c.third) << c.width;
      EXPECT_EQ(targets[4 * row + 3][0], c.fourth) << c.width;
    }
    EXPECT_EQ(targets[4][1], 383.0);
    EXPECT_EQ(targets[8][1], 752.0);
  }
}

TEST(TargetLayoutTest, TinyAndExtremeSizesAreDefined) {
  // Screens smaller than the margins put the far targets at negative positions; sizes near the
  // 32-bit limit wrap instead of overflowing.
  CalibrationTargets nine{};
  FineTuneTargets twelve{};
  LayoutCalibrationTargets(1, 0, nine);
  EXPECT_EQ(nine[8], (Point{-39, -40}));
  LayoutFineTuneTargets(1, 0, twelve);
  EXPECT_EQ(twelve[11], (std::array<double, 2>{-14.0, -15.0}));

  const std::int32_t big = std::numeric_limits<std::int32_t>::max();
  const std::int32_t small = std::numeric_limits<std::int32_t>::min();
  // Only y is checked here: subtracting the margin from the smallest width wraps, while the
  // largest height stays in range.
  LayoutCalibrationTargets(small, big, nine);
  EXPECT_EQ(nine[8].y, big - 40);
  LayoutFineTuneTargets(small, big, twelve);
  EXPECT_EQ(twelve[11][1], static_cast<double>(big - 15));
  EXPECT_EQ(twelve[2][0], 0.0);  // 2 * INT32_MIN wraps to 0
}

TEST(TargetLayoutTest, ShownFineTuneTargetsKeepTheirColumnsAndClearTheEdges) {
  // The fine tune compares x within a column only: the shown targets of a column share one x,
  // and every target is at least as far from the edges as the calibration targets.
  for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{1280, 800}}) {
    FineTuneTargets table{};
    LayoutFineTuneTargets(width, height, table);
    for (std::size_t column = 0; column < 4; ++column) {
      const double x = ShownFineTuneTarget(table, column)[0];
      EXPECT_EQ(ShownFineTuneTarget(table, column + 4)[0], x);
      EXPECT_EQ(ShownFineTuneTarget(table, column + 8)[0], x);
    }
    // In the table the outer points are 15 from the edges, so they would fail these bounds if
    // shown unmoved; at 1280 by 800 the shown ones must stay within 40..1240 and 40..760.
    for (std::size_t i = 0; i < 12; ++i) {
      const auto p = ShownFineTuneTarget(table, i);
      EXPECT_GE(p[0], 40.0) << i;
      EXPECT_LE(p[0], width - 40.0) << i;
      EXPECT_GE(p[1], 40.0) << i;
      EXPECT_LE(p[1], height - 40.0) << i;
    }
  }
}

}  // namespace
}  // namespace quorix
