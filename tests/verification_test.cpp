#include "screen/verification.h"

#include <gtest/gtest.h>

#include <cmath>

#include "screen/target_layout.h"

namespace quorix {
namespace {

TEST(VerificationCrossesTest, LieInsideTheScreenAwayFromEveryTarget) {
  const int sizes[][2] = {{1920, 1080}, {1280, 800}, {1365, 767}, {800, 480}};
  for (const auto& size : sizes) {
    const int w = size[0];
    const int h = size[1];
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    CalibrationTargets targets{};
    LayoutCalibrationTargets(w, h, targets);
    const VerificationCrossList crosses = VerificationCrosses(w, h);
    for (const ScreenPointD& c : crosses) {
      EXPECT_GT(c.x, CALIBRATION_TARGET_MARGIN);
      EXPECT_LT(c.x, w - CALIBRATION_TARGET_MARGIN);
      EXPECT_GT(c.y, CALIBRATION_TARGET_MARGIN);
      EXPECT_LT(c.y, h - CALIBRATION_TARGET_MARGIN);
      for (int t = 0; t < 9; ++t) {
        const ScreenPointD target{static_cast<double>(targets[t].x),
                                  static_cast<double>(targets[t].y)};
        EXPECT_GT(Distance(c, target), 0.08 * h) << "cross at " << c.x << ", " << c.y;
      }
    }
    // The top cross: midway between the sensors, above every quadrant centre.
    EXPECT_DOUBLE_EQ(crosses[1].x, w / 2.0);
    for (std::size_t k : {0u, 2u, 3u, 4u}) {
      EXPECT_LT(crosses[1].y, crosses[k].y);
    }
  }
}

// Five touches, each at its cross plus `desktopShift`, the panel's own touch at the cross plus
// `predictedShift`.
VerificationResult RunWith(ScreenPointD desktopShift, ScreenPointD predictedShift,
                           bool predicted = true) {
  Verification v(1920, 1080);
  while (v.State() == VerificationState::ShowingCross) {
    const ScreenPointD c = v.Cross();
    VerificationTouch t;
    t.desktop = {c.x + desktopShift.x, c.y + desktopShift.y};
    t.hasPredicted = predicted;
    t.predicted = {c.x + predictedShift.x, c.y + predictedShift.y};
    EXPECT_EQ(v.Touch(t), TouchVerdict::Taken);
  }
  return v.Result();
}

TEST(VerificationTest, OutcomeOfAChain) {
  struct Case {
    const char* name;
    ScreenPointD desktop;
    ScreenPointD predicted;
    double error;
    bool pass;
    bool moves;
  };
  const Case cases[] = {
      {"perfect", {0, 0}, {0, 0}, 0.0, true, false},
      {"off by the tolerance, desktop and panel agree", {12, 0}, {12, 0}, 12.0, true, false},
      {"calibration off by 13 px", {5, 12}, {5, 12}, 13.0, false, false},
      {"the desktop shifts every touch by 20 px", {20, 0}, {0, 0}, 20.0, false, true},
      // The panel mapped to another screen: every desktop point far away, the finger on the
      // cross; no touch is a misclick, the run finishes and says what is wrong.
      {"mapped to the screen beside", {1920, 0}, {1, -1}, 1920.0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VerificationResult r = RunWith(c.desktop, c.predicted);
    EXPECT_EQ(r.misclicks, 0);
    EXPECT_NEAR(r.meanPx, c.error, 1e-9);
    EXPECT_NEAR(r.worstPx, c.error, 1e-9);
    EXPECT_EQ(r.pass, c.pass);
    EXPECT_EQ(r.desktopMovesTouch, c.moves);
  }
}

TEST(VerificationTest, MeanWorstAndMillimetres) {
  // 0.25 mm a pixel across, 0.5 mm down; the errors 3, 4, 0, 0, 10 px.
  Verification v(1920, 1080, 12.0, 0.25, 0.5);
  const ScreenPointD shifts[] = {{3, 0}, {0, 4}, {0, 0}, {0, 0}, {6, 8}};
  for (const ScreenPointD& s : shifts) {
    const ScreenPointD c = v.Cross();
    v.Touch({{c.x + s.x, c.y + s.y}, false, {}});
  }
  const VerificationResult& r = v.Result();
  ASSERT_EQ(v.State(), VerificationState::Finished);
  EXPECT_DOUBLE_EQ(r.meanPx, 17.0 / 5);
  EXPECT_DOUBLE_EQ(r.worstPx, 10.0);
  ASSERT_TRUE(r.hasMm);
  EXPECT_DOUBLE_EQ(r.errorMm[0], 0.75);
  EXPECT_DOUBLE_EQ(r.errorMm[1], 2.0);
  EXPECT_DOUBLE_EQ(r.errorMm[4], std::hypot(1.5, 4.0));
  EXPECT_DOUBLE_EQ(r.worstMm, std::hypot(1.5, 4.0));
  EXPECT_TRUE(r.pass);
  EXPECT_FALSE(r.desktopMovesTouch) << "no prediction, nothing to compare";
}

TEST(VerificationTest, AMisclickIsIgnoredAndCounted) {
  // 10 % of the diagonal of 1920 x 1080 is 220.3 px.
  struct Case {
    const char* name;
    VerificationTouch touch;
    TouchVerdict verdict;
  };
  const ScreenPointD cross = VerificationCrosses(1920, 1080)[0];
  const ScreenPointD far{cross.x + 230, cross.y};
  const ScreenPointD near{cross.x + 210, cross.y};
  const Case cases[] = {
      {"the panel's touch far, the desktop's on the cross",
       {cross, true, far},
       TouchVerdict::Misclick},
      {"the panel's touch near", {far, true, near}, TouchVerdict::Taken},
      {"no prediction: the desktop's far", {far, false, {}}, TouchVerdict::Misclick},
      {"no prediction: the desktop's near", {near, false, {}}, TouchVerdict::Taken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Verification v(1920, 1080);
    EXPECT_EQ(v.Touch(c.touch), c.verdict);
    const bool misclick = c.verdict == TouchVerdict::Misclick;
    EXPECT_EQ(v.Result().misclicks, misclick ? 1 : 0);
    EXPECT_EQ(v.CrossIndex(), misclick ? 0u : 1u);
  }
}

// X's default for a touch screen on two screens side by side: the panel's touches spread over
// the whole desktop of 2 x 1920 px. With the check on the right-hand screen a touch at x lands at
// 2x on the desktop: the left-hand crosses' touches never reach the check's window, the others
// land 960 or 480 px to the right of where they belong.
TEST(VerificationTest, TouchesSpreadOverTwoScreensFailAndSayTheDesktopMovesThem) {
  Verification v(1920, 1080);
  while (v.State() == VerificationState::ShowingCross) {
    const ScreenPointD c = v.Cross();
    const ScreenPointD onThePanel{c.x + 1, c.y - 1};
    if (2 * c.x < 1920) {
      EXPECT_EQ(v.Unreached(onThePanel), TouchVerdict::Taken);
    } else {
      EXPECT_EQ(v.Touch({{2 * c.x - 1920, c.y}, true, onThePanel}), TouchVerdict::Taken);
    }
  }
  const VerificationResult& r = v.Result();
  EXPECT_EQ(r.unreached, 2);
  EXPECT_EQ(r.reached, (std::array<bool, VERIFICATION_CROSSES>{false, true, true, true, false}));
  EXPECT_DOUBLE_EQ(r.meanPx, (960.0 + 480.0 + 480.0) / 3);
  EXPECT_DOUBLE_EQ(r.worstPx, 960.0);
  EXPECT_FALSE(r.pass);
  EXPECT_TRUE(r.desktopMovesTouch);
  EXPECT_EQ(r.misclicks, 0);
}

TEST(VerificationTest, AnUnreachedTouchFailsEvenWhenTheOthersAreExactAndFarOnesAreMisclicks) {
  Verification v(1920, 1080);
  const ScreenPointD first = v.Cross();
  EXPECT_EQ(v.Unreached({first.x + 300, first.y}), TouchVerdict::Misclick);
  EXPECT_EQ(v.CrossIndex(), 0u);
  EXPECT_EQ(v.Unreached(first), TouchVerdict::Taken);
  while (v.State() == VerificationState::ShowingCross) {
    v.Touch({v.Cross(), true, v.Cross()});
  }
  const VerificationResult& r = v.Result();
  EXPECT_EQ(r.misclicks, 1);
  EXPECT_EQ(r.unreached, 1);
  EXPECT_DOUBLE_EQ(r.worstPx, 0.0);
  EXPECT_FALSE(r.pass);
  EXPECT_TRUE(r.desktopMovesTouch);
  EXPECT_EQ(v.Unreached(first), TouchVerdict::Ignored);
}

TEST(VerificationTest, CancelEndsItAndLaterTouchesAreIgnored) {
  Verification v(1920, 1080);
  v.Touch({v.Cross(), false, {}});
  v.Cancel();
  EXPECT_EQ(v.State(), VerificationState::Cancelled);
  EXPECT_EQ(v.Touch({v.Cross(), false, {}}), TouchVerdict::Ignored);
  EXPECT_EQ(v.CrossIndex(), 1u);
}

}  // namespace
}  // namespace quorix
