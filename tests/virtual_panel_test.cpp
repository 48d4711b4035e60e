/*
 * Checks the simulated panel against the code that reads a real one. Touches in sensor units
 * become rays, rays become pixels through the lens tables, and pixels become shadow spans, which
 * travel either as one shadow report or as the profiles of a whole frame. The tests first pin each
 * of these steps alone, then feed the result to the report assembly, the shadow detection and the
 * triangulation and expect the original touch back. The frame under test carries state from report
 * to report, so the reports go in sending order, and the reference frames go before any shadow.
 */
#include "sim/virtual_panel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/sensor_frame.h"
#include "device/input_report.h"
#include "sensing/lens_table.h"
#include "sensing/reference_build.h"
#include "sensing/shadow_detection.h"
#include "sensing/triangulation.h"

namespace quorix::sim {
namespace {

constexpr double DEGREE = 3.1415926535 / 180.0;

// An exact table slope must give back its own index plus the sensor's pixel offset. The offset may
// be negative: index 0 with -26 gives pixel -26, so nothing is clipped at this stage. At the top
// end, 5 + INT32_MAX wraps to INT32_MIN + 4.
TEST(VirtualPanelTest, PixelForSlopeInvertsTheLensTables) {
  for (int i = 0; i < LENS_TABLE_SIZE; ++i) {
    SCOPED_TRACE(i);
    const auto at = static_cast<std::size_t>(i);
    EXPECT_EQ(PixelForSlope(TAN_TABLE_LEFT[at], Side::Left, 45), i + 45);
    EXPECT_EQ(PixelForSlope(TAN_TABLE_RIGHT[at], Side::Right, -26), i - 26);
  }
  // The pixel wraps like the rest of the 32-bit arithmetic.
  EXPECT_EQ(PixelForSlope(TAN_TABLE_LEFT[5], Side::Left, INT32_MAX), INT32_MIN + 4);
}

TEST(VirtualPanelTest, PixelForSlopeTakesTheNearestRayAngle) {
  struct Case {
    const char* name;
    double slope;
    Side side;
    std::int32_t index;
  };
  // The right table mirrors the left, so the two indices for one slope add up to 478: 240 and 238
  // just above 45 degrees, 454 and 24 near the perpendicular. Slopes beyond either end take the
  // end entry instead of failing.
  const Case cases[] = {
      {"just above 45 degrees", std::tan(45.03 * DEGREE), Side::Left, 240},
      {"just below 45 degrees", std::tan(44.97 * DEGREE), Side::Left, 239},
      {"nearly perpendicular", 1e12, Side::Left, 454},
      {"along the sensor line is 180 degrees", 0.0, Side::Left, 24},
      {"far behind the first entry", -0.5, Side::Left, 0},
      {"past the last entry", -15.0, Side::Left, 478},
      {"right: just above 45 degrees", std::tan(45.03 * DEGREE), Side::Right, 238},
      {"right: nearly perpendicular", 1e12, Side::Right, 24},
      {"right: along the sensor line", 0.0, Side::Right, 454},
      {"right: far behind the first entry", -0.5, Side::Right, 478},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With offset 0 the returned pixel is the table index itself.
    EXPECT_EQ(PixelForSlope(c.slope, c.side, 0), c.index);
  }
}

TEST(VirtualPanelTest, OneTouchCastsOneShadowOnEachSensor) {
  const PanelParameters panel;
  const std::array<Point, 1> touch{{{1200, 900}}};
  const TouchSpans spans = SpansForTouches(touch, panel);

  // The left slope is y / x. The right one is y over the distance to the other sensor, L1 - x =
  // 4800 - 1200 = 3600.
  const std::int32_t left = PixelForSlope(900.0 / 1200.0, Side::Left, panel.Nled_L);
  const std::int32_t right = PixelForSlope(900.0 / 3600.0, Side::Right, panel.Nled_R);
  // Spans hold their first and last dark pixel, both inclusive, so the default half width of 3
  // makes 7 pixels. Comparing whole lists also requires the unused entries to be zero.
  EXPECT_EQ(spans.left, (ShadowList{left - 3, left + 3}));
  EXPECT_EQ(spans.right, (ShadowList{right - 3, right + 3}));
  EXPECT_EQ(SpansForTouches(touch, panel, 1).left, (ShadowList{left - 1, left + 1}));
}

TEST(VirtualPanelTest, TwoTouchesOnOneRayShareTheShadow) {
  const PanelParameters panel;
  // Both on the left ray of slope 3 / 4; the right sensor sees them apart.
  const std::array<Point, 2> touches{{{1200, 900}, {2400, 1800}}};
  // Left slopes: 900 / 1200 = 1800 / 2400 = 0.75, one pixel for both. Right slopes: 900 / 3600 =
  // 0.25 and 1800 / 2400 = 0.75, two shadows.
  const TouchSpans spans = SpansForTouches(touches, panel);

  EXPECT_EQ(CountShadowSpans(spans.left), 1);
  EXPECT_EQ(spans.left[1] - spans.left[0], 6);
  ASSERT_EQ(CountShadowSpans(spans.right), 2);
  // Highest span first, as shadow detection lists them: the right table falls with the pixel,
  // so the flatter ray is the higher pixel.
  const std::int32_t steep = PixelForSlope(1800.0 / 2400.0, Side::Right, panel.Nled_R);
  const std::int32_t flat = PixelForSlope(900.0 / 3600.0, Side::Right, panel.Nled_R);
  ASSERT_GT(flat, steep);
  EXPECT_EQ(spans.right, (ShadowList{flat - 3, flat + 3, steep - 3, steep + 3}));
}

TEST(VirtualPanelTest, OverlappingShadowsMergeAndShadowsAreClipped) {
  PanelParameters panel;
  // Two touches whose left rays lie two table steps apart: the shadows overlap into one run.
  const double a = TAN_TABLE_LEFT[200];
  const double b = TAN_TABLE_LEFT[202];
  // Rounding y to a whole unit at x = 1000 moves the slope by at most 0.0005, so each ray still
  // picks its own table entry. The runs 242..248 and 244..250 then join as 242..250.
  const std::array<Point, 2> near{{{1000, static_cast<std::int32_t>(std::lround(1000 * a))},
                                   {1000, static_cast<std::int32_t>(std::lround(1000 * b))}}};
  const TouchSpans merged = SpansForTouches(near, panel);
  EXPECT_EQ(merged.left, (ShadowList{200 + 45 - 3, 202 + 45 + 3}));
  EXPECT_EQ(CountShadowSpans(merged.right), 1);

  // Shadows are clipped to the sensor's pixels.
  panel.Nled_L = 900;
  // Slope 1 is index 239 or 240, so with an offset of 900 the ray falls well past pixel 999. The
  // shadow is not dropped: it is held at the end of the sensor, as 996..999.
  const std::array<Point, 1> touch{{{1000, 1000}}};
  EXPECT_EQ(SpansForTouches(touch, panel).left, (ShadowList{996, 999}));

  EXPECT_EQ(SpansForTouches({}, panel).left, ShadowList{});
}

TEST(VirtualPanelTest, ShadowedProfile) {
  // The pairs cover the input rules: ends are inclusive, they may come in either order (620, 600),
  // an end past the last pixel is cut off (990, 1200), and a pair starting with 0 draws nothing,
  // so pixels 0 to 50 stay lit.
  const Profile profile = MakeShadowedProfile(ShadowList{900, 910, 620, 600, 990, 1200, 0, 50});
  for (int p = 0; p < PROFILE_PIXELS; ++p) {
    const bool dark = (p >= 900 && p <= 910) || (p >= 600 && p <= 620) || p >= 990;
    EXPECT_EQ(profile[static_cast<std::size_t>(p)], dark ? DARK_LEVEL : LIT_LEVEL) << p;
  }
}

TEST(VirtualPanelTest, ShadowReportRoundTrip) {
  PanelParameters sent;
  sent.L_end = 987;
  sent.L_start = 200;
  sent.L1 = 4321;
  sent.H1 = 2468;
  sent.Nled_L = -35;
  // The two offsets decode differently: Nled_L comes back signed, as -35, while Nled_R comes back
  // unsigned. Read as signed, 65500 would turn into -36.
  sent.Nled_R = 65500;
  sent.R_end = 955;
  sent.R_start = 77;
  sent.deviceWords = {1, 2, 300, 65535, 0, 4096};
  // The fifth pair, 5 and 5, is there to be lost: a report carries only the first eight entries of
  // each list.
  const ShadowList left{900, 910, 600, 620, 100, 101, 0, 0, 5, 5};
  const ShadowList right{880, 870, 45, 30, 999, 998, 7, 8};

  const Report report = BuildShadowReport(left, right, sent);
  EXPECT_EQ(report[1], SHADOW_REPORT_KIND);
  EXPECT_EQ(report[22], 0x10);  // L1 4321 = 0x10E1, high byte first
  EXPECT_EQ(report[23], 0xE1);
  EXPECT_EQ(report[26], 0xFF);  // Nled_L -35 = 0xFFDD
  EXPECT_EQ(report[27], 0xDD);

  SensorFrame frame;
  ShadowList gotLeft;
  ShadowList gotRight;
  // Marker values show which entries the decoder writes: 0 to 7 come from the report, 8 to 15 must
  // keep 77 and 88.
  gotLeft.fill(77);
  gotRight.fill(88);
  PanelParameters got;
  got.Lprime = -1;
  ASSERT_EQ(AssembleInputReport(frame, report.data(), report.size(), gotLeft, gotRight, got),
            FrameEvent::ShadowReport);
  for (std::size_t j = 0; j < 16; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(gotLeft[j], j < 8 ? left[j] : 77);
    EXPECT_EQ(gotRight[j], j < 8 ? right[j] : 88);
  }
  EXPECT_EQ(got.L_end, 987);
  EXPECT_EQ(got.L_start, 200);
  EXPECT_EQ(got.L1, 4321);
  EXPECT_EQ(got.H1, 2468);
  EXPECT_EQ(got.Nled_L, -35);
  EXPECT_EQ(got.Nled_R, 65500);
  EXPECT_EQ(got.R_end, 955);
  EXPECT_EQ(got.R_start, 77);
  EXPECT_EQ(got.deviceWords, sent.deviceWords);
  EXPECT_EQ(got.Lprime, -1);  // not carried by the report
}

TEST(VirtualPanelTest, ProfileReportsRoundTrip) {
  Profile left;
  Profile right;
  for (std::size_t p = 0; p < left.size(); ++p) {
    // Both patterns stay within 0..32767 and differ between the sides, so a swapped side or a
    // shifted pixel shows up in the comparison.
    left[p] = static_cast<std::int32_t>((p * 37) % 32768);
    right[p] = static_cast<std::int32_t>(32767 - p * 11);
  }
  // Pixel 67 travels in report 67 / 31 = 2, slot 5. With two bytes a pixel starting at byte 3,
  // that is bytes 13 and 14.
  left[2 * 31 + 5] = 0x1234;
  std::vector<Report> reports;
  BuildProfileReports(left, right, reports);
  // 33 reports a side, the left sensor's first: 0 to 32, then 33 to 65. Byte 1 carries this
  // number.
  ASSERT_EQ(reports.size(), 66u);
  for (std::size_t r = 0; r < reports.size(); ++r) {
    EXPECT_EQ(reports[r][1], r);
  }
  EXPECT_EQ(reports[2][3 + 2 * 5], 0x34);  // low byte first
  EXPECT_EQ(reports[2][4 + 2 * 5], 0x12);
  EXPECT_EQ(reports[32][3 + 2 * 9], 0);  // pixel 1001 does not exist

  SensorFrame frame;
  ShadowList shadowLeft{};
  ShadowList shadowRight{};
  PanelParameters panel;
  for (std::size_t r = 0; r < reports.size(); ++r) {
    // A side is complete only with its last report, 32 or 65; the reports before it give no event.
    const FrameEvent event = AssembleInputReport(frame, reports[r].data(), reports[r].size(),
                                                 shadowLeft, shadowRight, panel);
    const FrameEvent expected = r == 32   ? FrameEvent::LeftComplete
                                : r == 65 ? FrameEvent::RightComplete
                                          : FrameEvent::None;
    EXPECT_EQ(event, expected) << "report " << r;
  }
  EXPECT_TRUE(std::equal(left.begin(), left.end(), frame.profileLeft.begin()));
  EXPECT_TRUE(std::equal(right.begin(), right.end(), frame.profileRight.begin()));

  // The same vector is refilled in place for the next frame.
  const Report* storage = reports.data();
  // The sides are swapped so that stale contents would show: the first pixel's low byte changes
  // from 0x00 (left[0] = 0) to 0xFF (right[0] = 32767).
  BuildProfileReports(right, left, reports);
  EXPECT_EQ(reports.data(), storage);
  EXPECT_EQ(reports[0][3], right[0] & 0xFF);
}

// Touches drawn as profiles, sent as reports and found again by shadow detection.
TEST(VirtualPanelTest, TouchesSurviveReportsAndShadowDetection) {
  const PanelParameters panel;
  SensorFrame frame;
  ShadowList shadowLeft{};
  ShadowList shadowRight{};
  PanelParameters decoded;
  std::vector<Report> reports;
  auto send = [&](const Profile& left, const Profile& right) {
    BuildProfileReports(left, right, reports);
    for (const Report& report : reports) {
      AssembleInputReport(frame, report.data(), report.size(), shadowLeft, shadowRight, decoded);
    }
  };

  // The reference has to be built from unshadowed frames before detection has anything to compare
  // with. Both counts back at 0 mean that the build has finished.
  StartReferenceBuild(frame);
  const Profile lit = MakeShadowedProfile(ShadowList{});
  for (int i = 0; i < REFERENCE_FRAMES; ++i) {
    send(lit, lit);
  }
  ASSERT_EQ(frame.referenceCountLeft, 0);
  ASSERT_EQ(frame.referenceCountRight, 0);

  const std::array<Point, 2> touches{{{1500, 700}, {3300, 2100}}};
  // The slopes are about 0.47 and 0.64 on the left, 0.21 and 1.4 on the right, far enough apart
  // for two separate shadows on each sensor.
  const TouchSpans spans = SpansForTouches(touches, panel);
  send(MakeShadowedProfile(spans.left), MakeShadowedProfile(spans.right));
  FindShadows(frame, shadowLeft, shadowRight);
  EXPECT_EQ(shadowLeft, spans.left);
  EXPECT_EQ(shadowRight, spans.right);
  EXPECT_EQ(CountShadowSpans(shadowLeft), 2);
  EXPECT_EQ(CountShadowSpans(shadowRight), 2);
}

// A touch placed where the rays of two table entries meet comes back from Triangulate where it
// was. The rows next to 45 degrees are left out: their uneven steps move the middle ray of a
// shadow off its centre pixel by a few units.
TEST(VirtualPanelTest, OneTouchRoundTripsThroughTriangulation) {
  const PanelParameters panel;
  int checked = 0;
  for (int i = 30; i < 450; i += 7) {
    for (int j = 30; j < 450; j += 7) {
      if ((i >= 236 && i <= 243) || (j >= 236 && j <= 243)) {
        continue;
      }
      const double tL = TAN_TABLE_LEFT[static_cast<std::size_t>(i)];
      const double tR = TAN_TABLE_RIGHT[static_cast<std::size_t>(j)];
      // Where the two rays meet, tL * x = tR * (L1 - x). With tL = 0.75, tR = 0.25 and L1 = 4800
      // this gives x = 1200, y = 900.
      const double x = panel.L1 * tR / (tR + tL);
      const double y = tL * x;
      // Written as a negated condition so that a NaN from rays that never meet is skipped too,
      // before lround sees it.
      if (!(x > 200 && x < panel.L1 - 200 && y > 200 && y < panel.H1)) {
        continue;
      }
      SCOPED_TRACE(testing::Message() << "left index " << i << ", right index " << j);
      const std::array<Point, 1> touch{
          {{static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y))}}};
      TouchSpans spans = SpansForTouches(touch, panel);
      // Confirms that rounding the touch to whole units left both rays on their entries; the tight
      // tolerance below depends on it.
      EXPECT_EQ(spans.left[0], i + panel.Nled_L - SHADOW_HALF_WIDTH);
      EXPECT_EQ(spans.right[0], j + panel.Nled_R - SHADOW_HALF_WIDTH);

      // A fresh state for every touch, so that no earlier result can influence this one.
      TriangulationState state;
      TouchPoints found;
      ASSERT_EQ(Triangulate(state, panel, spans.left, spans.right, found), 1);
      EXPECT_NEAR(found.x1, touch[0].x, 2);
      EXPECT_NEAR(found.y1, touch[0].y, 2);
      ++checked;
    }
  }
  // Guards against the filters above skipping nearly everything, which would let the test pass
  // unnoticed; at most 59 x 59 = 3481 pairs get as far as the position check.
  EXPECT_GT(checked, 1000);
}

// Anywhere inside the panel a touch comes back to within the table's resolution.
TEST(VirtualPanelTest, TouchesAcrossThePanelRoundTrip) {
  const PanelParameters panel;
  // A grid of 25 x 43 touches that, unlike the test above, includes rays at 45 degrees, such as
  // the one to (300, 300).
  for (std::int32_t y = 300; y <= 2700; y += 100) {
    for (std::int32_t x = 300; x <= 4500; x += 100) {
      SCOPED_TRACE(testing::Message() << "touch " << x << ", " << y);
      const std::array<Point, 1> touch{{{x, y}}};
      TouchSpans spans = SpansForTouches(touch, panel);
      TriangulationState state;
      TouchPoints found;
      ASSERT_EQ(Triangulate(state, panel, spans.left, spans.right, found), 1);
      // These touches lie between table entries, and each ray snaps to the nearest one, hence 40
      // units of tolerance instead of 2.
      EXPECT_NEAR(found.x1, x, 40);
      EXPECT_NEAR(found.y1, y, 40);
    }
  }
}

}  // namespace
}  // namespace quorix::sim
