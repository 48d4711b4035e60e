#include "calibration/quadrant_solve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "calibration/mapping.h"
#include "screen/area_solve.h"
#include "screen/target_layout.h"

namespace quorix {
namespace {

using Nine = std::array<Point, NINE_POINTS>;

// The nine targets of a 1920 x 1080 screen in their touch order (middle row right to left).
Nine ScreenTargets() {
  CalibrationTargets all{};
  LayoutCalibrationTargets(1920, 1080, all);
  Nine nine{};
  std::copy_n(all.begin(), NINE_POINTS, nine.begin());
  return nine;
}
const Nine kScreenTargets = ScreenTargets();

// Where a panel mounted with a small rotation and keystone measures a screen point.
Point Measured(Point screen) {
  const double x = screen.x * 2.5 + 0.01 * screen.y + 100.0;
  const double y = screen.y * 2.6 - 0.015 * screen.x + 120.0 + 0.00002 * screen.x * screen.y;
  return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

Nine MeasuredTargets() {
  Nine measured{};
  for (std::size_t k = 0; k < NINE_POINTS; ++k) {
    measured[k] = Measured(kScreenTargets[k]);
  }
  return measured;
}

TEST(QuadrantSolveTest, ScalesTargetsIntoTheReferenceSpaceTruncating) {
  Nine reference{};
  ScaleToReference(kScreenTargets, ScreenSize{1920, 1080}, reference);
  EXPECT_EQ(reference[0], (Point{39, 39}));      // 40 * 1919 / 1920 = 39.979...
  EXPECT_EQ(reference[8], (Point{1879, 1039}));  // 1879.02.., 1039.04..
  ScaleToReference(kScreenTargets, ScreenSize{3840, 2160}, reference);
  EXPECT_EQ(reference[4], (Point{479, 269}));
}

TEST(QuadrantSolveTest, EveryQuadrantCarriesItsMeasuredCornersOntoItsTargets) {
  Nine reference{};
  ScaleToReference(kScreenTargets, ScreenSize{1920, 1080}, reference);
  const Nine measured = MeasuredTargets();
  std::array<CoefficientSet, 4> coef{};
  ASSERT_TRUE(SolveQuadrants(measured, reference, coef));
  for (int q = 0; q < 4; ++q) {
    for (int c = 0; c < 4; ++c) {
      const int k = kQuadrantCorners[q][c];
      const MappedPoint p = ApplyMapping(coef[q], measured[k].x, measured[k].y);
      EXPECT_NEAR(p.x, reference[k].x, 1e-6) << "quadrant " << q << " corner " << c;
      EXPECT_NEAR(p.y, reference[k].y, 1e-6) << "quadrant " << q << " corner " << c;
    }
  }
}

TEST(QuadrantSolveTest, CornerOrderRules) {
  const Point tl{100, 100}, tr{900, 110}, br{910, 800}, bl{90, 790};
  // The rule is strict: each right corner right of both left corners, each bottom corner below
  // both top corners.
  EXPECT_TRUE(CornersOrdered(tl, tr, br, bl));
  EXPECT_FALSE(CornersOrdered(tr, tl, br, bl));
  EXPECT_FALSE(CornersOrdered(tl, tr, bl, br));
  EXPECT_FALSE(CornersOrdered(tl, tr, {910, 110}, bl));  // br level with tr
  EXPECT_FALSE(CornersOrdered(tl, {80, 110}, br, bl));   // tr left of tl
  EXPECT_FALSE(CornersOrdered(tl, tr, br, {900, 790}));  // bl level with tr
  EXPECT_TRUE(CornersOrdered(tl, {900, 100}, br, bl));   // top corners may share a row
}

TEST(QuadrantSolveTest, AQuadrantOutOfOrderFailsTheRunAndKeepsItsSet) {
  Nine reference{};
  ScaleToReference(kScreenTargets, ScreenSize{1920, 1080}, reference);
  Nine measured = MeasuredTargets();
  std::swap(measured[6], measured[8]);  // bottom row touched in the wrong order
  std::array<CoefficientSet, 4> coef{};
  coef[2].fill(7.0);
  coef[3].fill(7.0);
  EXPECT_FALSE(SolveQuadrants(measured, reference, coef));
  CoefficientSet untouched;
  untouched.fill(7.0);
  EXPECT_EQ(coef[2], untouched);
  EXPECT_EQ(coef[3], untouched);
  EXPECT_NE(coef[0], CoefficientSet{});  // the quadrants in order are still solved
  EXPECT_NE(coef[1], CoefficientSet{});
}

TEST(AreaSolveTest, EachAreaMapsItsCornersOntoTheKeyRectangle) {
  const std::array<Point, AREA_CORNERS> corners{{{100, 100},
                                                 {600, 120},
                                                 {620, 700},
                                                 {90, 680},
                                                 {3000, 2000},
                                                 {4000, 2010},
                                                 {4010, 2700},
                                                 {2990, 2690}}};
  for (int areas : {1, 2}) {
    std::array<CoefficientSet, 2> coef{};
    coef[1].fill(3.0);
    ASSERT_TRUE(SolveShortcutAreas(corners, areas, coef));
    for (int a = 0; a < areas; ++a) {
      for (int c = 0; c < 4; ++c) {
        const Point& p = corners[4 * a + c];
        const MappedPoint m = ApplyMapping(coef[a], p.x, p.y);
        EXPECT_NEAR(m.x, AREA_REFERENCE[c].x, 1e-6);
        EXPECT_NEAR(m.y, AREA_REFERENCE[c].y, 1e-6);
      }
    }
    if (areas == 1) {
      EXPECT_EQ(coef[1][0], 3.0);  // a four-corner run leaves area 2 alone
    }
  }
}

TEST(AreaSolveTest, CornersOnOneSpotAreSingularAndKeepTheSet) {
  std::array<Point, AREA_CORNERS> corners{};
  corners.fill(Point{500, 500});
  std::array<CoefficientSet, 2> coef{};
  coef[0].fill(5.0);
  EXPECT_FALSE(SolveShortcutAreas(corners, 1, coef));
  EXPECT_EQ(coef[0][7], 5.0);
}

}  // namespace
}  // namespace quorix
