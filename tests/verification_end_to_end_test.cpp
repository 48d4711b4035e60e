// End to end on the realistic virtual panel: a nine-point run by touches, then the verification
// with a finger on each cross, the panel's calibrated output playing the desktop.
#include <gtest/gtest.h>

#include <optional>

#include "sim/finger_verification.h"
#include "support/realistic_panel_rig.h"

namespace quorix {
namespace {

using sim::PointD;
using test_support::RealisticPanelRig;

constexpr int CALIBRATE = 1007;
constexpr int SET_SYSTEM = 1035;

sim::PanelConfig Config(std::initializer_list<const char*> settings, std::uint64_t seed) {
  sim::PanelConfig config;
  config.seed = seed;
  for (const char* s : settings) {
    EXPECT_TRUE(sim::SetPanelSetting(config, s)) << s;
  }
  return config;
}

void RunNinePoint(RealisticPanelRig& rig) {
  rig.dlg.OnCommand(CALIBRATE);
  rig.dlg.OnCommand(SET_SYSTEM);
  const PointD targets[9] = {{40, 40},  {960, 40},  {1880, 40},  {1880, 540}, {960, 540},
                             {40, 540}, {40, 1040}, {960, 1040}, {1880, 1040}};
  for (const PointD& t : targets) {
    rig.Touch(t, 51);
    rig.Lift(1);
  }
  ASSERT_EQ(rig.host.Messages(), std::vector<std::string>{"Calibration complete"});
}

VerificationResult Verify(RealisticPanelRig& rig) {
  std::optional<std::array<CoefficientSet, 4>> sets;
  std::array<CoefficientSet, 4> stored{};
  if (rig.dlg.StoredCalibration(stored)) {
    sets = stored;
  }
  sim::FingerVerification v(
      rig.panel, RealisticPanelRig::WIDTH, RealisticPanelRig::HEIGHT,
      DEFAULT_VERIFICATION_TOLERANCE, sets,
      [&rig](const sim::Report& r) { rig.dlg.OnInputReport(r.data(), r.size()); },
      [&rig] { return rig.dlg.LatestTouches(); });
  for (std::size_t k = 0; k < VERIFICATION_CROSSES; ++k) {
    const sim::CrossTouch t = v.TouchCross();
    EXPECT_EQ(t.outcome, sim::CrossOutcome::Taken) << "cross " << k;
  }
  EXPECT_EQ(v.State().State(), VerificationState::Finished);
  return v.State().Result();
}

const sim::PanelConfig& Crooked(int k) {
  static const sim::PanelConfig panels[] = {
      sim::DemoPanelConfig(),
      Config({"rotate=2", "offset=40,-30", "noise=0.05"}, 9),
      Config({"keystone=0.04", "scalex=0.98", "scaley=1.02"}, 5),
  };
  return panels[k];
}

TEST(VerificationEndToEnd, PassesAfterANinePointRunOnCrookedPanels) {
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    RealisticPanelRig rig(Crooked(k));
    RunNinePoint(rig);
    const VerificationResult r = Verify(rig);
    // Measured: worst 3.5 .. 8.2 px, mean 2.4 .. 2.7; uncalibrated worst 20 .. 59 px.
    EXPECT_TRUE(r.pass) << "worst " << r.worstPx;
    EXPECT_FALSE(r.desktopMovesTouch);
    EXPECT_EQ(r.misclicks, 0);
    for (std::size_t c = 0; c < VERIFICATION_CROSSES; ++c) {
      // The panel's own touch and its calibrated output: the same point but for the sensor noise
      // of two frames and the rounding of the output report.
      EXPECT_LT(Distance(r.desktop[c], r.predicted[c]), DEFAULT_VERIFICATION_TOLERANCE / 2)
          << "cross " << c;
    }
  }
}

TEST(VerificationEndToEnd, FailsOnAnUncalibratedPanel) {
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    RealisticPanelRig rig(Crooked(k));
    const VerificationResult r = Verify(rig);
    EXPECT_FALSE(r.pass) << "worst " << r.worstPx;
    EXPECT_GT(r.worstPx, DEFAULT_VERIFICATION_TOLERANCE);
  }
}

}  // namespace
}  // namespace quorix
