// End to end through the dialog logic on the realistic virtual panel: a nine-point run
// calibrates a crooked panel, the LED parameter setup and the fine tune measure what the
// panel's optics show, and two fingers keep their identities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sim/own_geometry.h"
#include "sim/sensor_optics.h"
#include "support/realistic_panel_rig.h"

namespace quorix {
namespace {

using sim::PointD;
using test_support::RealisticPanelRig;

constexpr int CALIBRATE = 1007;
constexpr int SET_SYSTEM = 1035;
constexpr int AUTO_SET_PARA = 1008;
constexpr int FINE_TUNE = 1021;
constexpr int HOLD = 51;

sim::PanelConfig Config(std::initializer_list<const char*> settings, std::uint64_t seed = 3) {
  sim::PanelConfig config;
  config.seed = seed;
  for (const char* s : settings) {
    EXPECT_TRUE(sim::SetPanelSetting(config, s)) << s;
  }
  return config;
}

struct GridError {
  double mean = 0.0;
  double max = 0.0;
  int unseen = 0;
};

// Where the panel reports a finger held on each point of a grid inside the nine targets.
GridError ProbeGrid(sim::PanelDevice& panel) {
  GridError e;
  int n = 0;
  for (int y = 60; y <= 1020; y += 60) {
    for (int x = 60; x <= 1860; x += 60) {
      const sim::TouchOutput out = panel.Probe(x, y, 1920, 1080);
      if (out.state != sim::OutputState::Reported) {
        ++e.unseen;
        continue;
      }
      const double d = std::hypot(out.screen.x - x, out.screen.y - y);
      e.mean += d;
      e.max = std::max(e.max, d);
      ++n;
    }
  }
  e.mean /= std::max(n, 1);
  return e;
}

TEST(RealisticPanelDialog, NinePointRunCalibratesACrookedPanel) {
  struct Case {
    const char* name;
    sim::PanelConfig config;
  };
  const Case cases[] = {
      {"the demonstration's mounting", sim::DemoPanelConfig()},
      {"rotated 2 degrees, 5 % noise", Config({"rotate=2", "offset=40,-30", "noise=0.05"}, 9)},
      {"keystoned", Config({"keystone=0.04", "scalex=0.98", "scaley=1.02"}, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealisticPanelRig rig(c.config);
    const GridError before = ProbeGrid(rig.panel);
    EXPECT_GT(before.max, 35.0) << "the uncalibrated panel is visibly off";

    rig.dlg.OnCommand(CALIBRATE);
    rig.dlg.OnCommand(SET_SYSTEM);
    EXPECT_FALSE(rig.panel.TouchOutputOn()) << "the run switches the panel's output off";
    const PointD targets[9] = {{40, 40},  {960, 40},  {1880, 40},  {1880, 540}, {960, 540},
                               {40, 540}, {40, 1040}, {960, 1040}, {1880, 1040}};
    for (const PointD& t : targets) {
      rig.Touch(t, HOLD);
      rig.Lift(1);
    }
    ASSERT_EQ(rig.host.Messages(), std::vector<std::string>{"Calibration complete"});
    EXPECT_TRUE(rig.panel.TouchOutputOn());

    // Measured on these panels: mean 1.9 .. 2.3 px, worst 8.8 .. 10.5 px; uncalibrated, worst
    // 49 .. 82 px.
    const GridError after = ProbeGrid(rig.panel);
    EXPECT_EQ(after.unseen, 0);
    EXPECT_LT(after.mean, 4.0);
    EXPECT_LT(after.max, 16.0);
  }
}

const PointD FINE_TUNE_TARGETS[12] = {{15, 15},   {640, 15},   {1280, 15},   {1905, 15},
                                      {15, 540},  {640, 540},  {1280, 540},  {1905, 540},
                                      {15, 1065}, {640, 1065}, {1280, 1065}, {1905, 1065}};

void RunFineTune(RealisticPanelRig& rig) {
  rig.dlg.OnCommand(FINE_TUNE);
  for (const PointD& t : FINE_TUNE_TARGETS) {
    rig.Touch(t, HOLD);
    rig.Lift(1);
  }
}

// Auto Set Para with the four corners, as a technician touches them, then a nine-point run.
const PointD LED_CORNERS[4] = {{20, 20}, {20, 1060}, {1900, 1060}, {1900, 20}};
const PointD NINE_TARGETS[9] = {{40, 40},  {960, 40},  {1880, 40},  {1880, 540}, {960, 540},
                                {40, 540}, {40, 1040}, {960, 1040}, {1880, 1040}};

// Auto Set Para with the geometry file of the mounting (its best one, for a mounting that no file
// describes).
void RunLedSetup(RealisticPanelRig& rig, const sim::PanelConfig& config) {
  rig.scratch.Write("para1.txt", sim::GeometryFileText(config));
  rig.dlg.OnCommand(AUTO_SET_PARA);
  ASSERT_TRUE(rig.panel.ProfileMode());
  rig.Lift(6);  // five frames of each side build the references
  for (const PointD& corner : LED_CORNERS) {
    rig.Touch(corner, HOLD);
    rig.Lift(2);
  }
}

// With the geometry file that describes the screen as mounted, the setup stores the panel's own
// geometry, and a nine-point run after it calibrates the panel. The corner pixels follow the
// corners on every mounting.
TEST(RealisticPanelDialog, LedSetupStoresThePanelsOwnGeometryAndANinePointRunFollows) {
  struct Case {
    const char* name;
    sim::PanelConfig config;
    double offsetTolerance;  // pixels
    double cornerTolerance;  // pixels
    bool ninePoint;          // a nine-point run after it passes the check
  };
  const Case cases[] = {
      {"straight, 2 % noise", Config({"noise=0.02"}, 5), 1, 2, true},
      {"straight, no noise", Config({"noise=0"}), 1, 2, true},
      {"other optics, factory offsets stored", Config({"nled=60,30", "stored=45,26"}, 7), 1, 2,
       true},
      {"uneven light, wide finger, 5 % noise",
       Config({"uneven=0.6", "finger=140", "noise=0.05"}, 8), 1, 5, true},
      // The touches of the nine-point run break up at this noise; the setup still measures.
      {"straight, 10 % noise", Config({"noise=0.1"}, 10), 1, 2, false},
      {"keystoned and scaled", Config({"keystone=0.04", "scalex=0.98", "scaley=1.02"}, 6), 1, 2,
       true},
      {"shifted down, 2 % noise", Config({"offset=0,60", "noise=0.02"}, 3), 1, 2, true},
      {"the demonstration's mounting", sim::DemoPanelConfig(), 1, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealisticPanelRig rig(c.config);
    RunLedSetup(rig, c.config);
    EXPECT_FALSE(rig.panel.ProfileMode()) << "the setup ends the parameter-setting mode";
    EXPECT_FALSE(rig.dlg.ProcedureRunning()) << "the setup has ended";
    EXPECT_EQ(rig.dlg.SnapshotForPaint().ledOutcome, LedOutcome::Stored);

    const sim::OwnGeometry own = sim::PanelOwnGeometry(c.config);
    const PanelParameters& stored = rig.panel.Stored();
    EXPECT_NEAR(stored.ledBase_L, own.ledBaseL, 1.0);
    EXPECT_NEAR(stored.ledBase_R, own.ledBaseR, 1.0);
    EXPECT_NEAR(stored.Nled_L, own.nledL, c.offsetTolerance);
    EXPECT_NEAR(stored.Nled_R, own.nledR, c.offsetTolerance);
    EXPECT_NEAR(stored.L_start, own.lStart, c.cornerTolerance);
    EXPECT_NEAR(stored.L_end, own.lEnd, c.cornerTolerance);
    EXPECT_NEAR(stored.R_start, own.rStart, c.cornerTolerance);
    EXPECT_NEAR(stored.R_end, own.rEnd, c.cornerTolerance);
    if (!c.ninePoint) {
      continue;
    }

    rig.dlg.OnCommand(CALIBRATE);
    rig.dlg.OnCommand(SET_SYSTEM);
    for (const PointD& t : NINE_TARGETS) {
      rig.Touch(t, HOLD);
      rig.Lift(1);
    }
    ASSERT_EQ(rig.host.Messages(), std::vector<std::string>{"Calibration complete"});
    // Measured: mean 2.1 .. 3.0 px, worst 6.1 .. 12.8 px.
    const GridError after = ProbeGrid(rig.panel);
    EXPECT_EQ(after.unseen, 0);
    EXPECT_LT(after.mean, 4.0);
    EXPECT_LT(after.max, 16.0);
  }
}

// A screen turned against the sensors' line or shifted sideways: its top corners are no mirror
// images, one geometry file can only hold their mean, and the offsets would come out off by half
// their difference (4 and 5.5 pixels on the first two), more than a nine-point run can take up.
// The setup stores nothing, and the panel keeps what it had.
TEST(RealisticPanelDialog, LedSetupRefusesCornersNoGeometryFileDescribes) {
  sim::PanelConfig formerDemo = sim::DemoPanelConfig();
  formerDemo.mounting.rotationDeg = 1.5;
  formerDemo.mounting.offsetX = 60.0;
  const struct {
    const char* name;
    sim::PanelConfig config;
  } cases[] = {
      {"rotated 1.5 degrees, keystoned, scaled and shifted", formerDemo},
      {"rotated 2 degrees, shifted, 5 % noise",
       Config({"rotate=-2", "offset=40,-30", "noise=0.05"}, 9)},
      {"rotated 1 degree, 10 % noise", Config({"rotate=1", "noise=0.1"}, 10)},
      {"shifted 60 units sideways", Config({"offset=60,0", "stored=45,26"}, 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RealisticPanelRig rig(c.config);
    rig.Lift(1);
    const PanelParameters before = rig.panel.Stored();
    RunLedSetup(rig, c.config);
    EXPECT_FALSE(rig.panel.ProfileMode()) << "the setup ends the parameter-setting mode";
    EXPECT_FALSE(rig.dlg.ProcedureRunning());
    EXPECT_EQ(rig.dlg.SnapshotForPaint().ledOutcome, LedOutcome::Failed);
    EXPECT_TRUE(rig.panel.Stored() == before) << "the panel holds what it held before";
  }
}

TEST(RealisticPanelDialog, FineTuneFindsThePanelsOwnOffsets) {
  struct Case {
    const char* name;
    sim::PanelConfig config;
  };
  const Case cases[] = {
      {"factory offsets of the program", Config({"stored=45,26"})},
      {"other optics, 5 % noise", Config({"nled=60,30", "stored=55,55", "noise=0.05"}, 11)},
      {"scaled and shifted", Config({"nled=48,41", "scale=0.95", "offset=-60,50"}, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealisticPanelRig rig(c.config);
    RunFineTune(rig);
    ASSERT_EQ(rig.host.Messages(), std::vector<std::string>{"Fine Turn Completed"});
    EXPECT_NEAR(rig.panel.Stored().Nled_L, c.config.optics.nledL, 1);
    EXPECT_NEAR(rig.panel.Stored().Nled_R, c.config.optics.nledR, 1);
  }
}

TEST(RealisticPanelDialog, FineTuneRejectsABadlyMountedPanel) {
  RealisticPanelRig rig(Config({"stored=45,26", "scale=0.6", "rotate=-20"}));
  RunFineTune(rig);
  EXPECT_EQ(rig.host.Messages(), std::vector<std::string>{"Fine Turn Failed"});
  EXPECT_EQ(rig.panel.Stored().Nled_L, 45) << "nothing was stored";
  EXPECT_EQ(rig.panel.Stored().Nled_R, 26);
}

// Records the touches of every frame that the dialog handled.
class TouchLog : public ITouchFrameTrace {
 public:
  void TouchFrameHandled(const ShadowList&, const ShadowList&, int count,
                         const TouchPoints& touch) override {
    counts.push_back(count);
    touches.push_back(touch);
  }
  std::vector<int> counts;
  std::vector<TouchPoints> touches;
};

double Distance(std::int32_t x, std::int32_t y, PointD p) {
  return std::hypot(x - p.x, y - p.y);
}

TEST(RealisticPanelDialog, TwoFingersMovingWithoutCrossingKeepTheirIdentities) {
  struct Case {
    const char* name;
    PointD fromA, toA, fromB, toB;
  };
  const Case cases[] = {
      {"passing each other vertically", {600, 250}, {700, 850}, {1300, 850}, {1200, 250}},
      {"one still, one circling wide", {500, 500}, {520, 520}, {1500, 300}, {1400, 900}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const sim::PanelConfig config = Config({"rotate=1"});
    RealisticPanelRig rig(config);
    TouchLog log;
    rig.dlg.SetFrameTrace(&log);
    // One finger lands first, as fingers do; the second joins it.
    rig.Touch(c.fromA, 5);
    constexpr int STEPS = 60;
    int checked = 0;
    for (int s = 0; s <= STEPS; ++s) {
      const double f = static_cast<double>(s) / STEPS;
      const PointD fingers[2] = {
          {c.fromA.x + f * (c.toA.x - c.fromA.x), c.fromA.y + f * (c.toA.y - c.fromA.y)},
          {c.fromB.x + f * (c.toB.x - c.fromB.x), c.fromB.y + f * (c.toB.y - c.fromB.y)}};
      log.counts.clear();
      log.touches.clear();
      rig.Hold(fingers, 3);
      const PointD a = sim::ScreenToPanel(config.mounting, fingers[0].x, fingers[0].y, 1920, 1080);
      const PointD b = sim::ScreenToPanel(config.mounting, fingers[1].x, fingers[1].y, 1920, 1080);
      for (std::size_t k = 0; k < log.counts.size(); ++k) {
        if (log.counts[k] != 2) {
          continue;
        }
        const TouchPoints& t = log.touches[k];
        EXPECT_LT(Distance(t.x1, t.y1, a), Distance(t.x1, t.y1, b)) << "step " << s;
        EXPECT_LT(Distance(t.x2, t.y2, b), Distance(t.x2, t.y2, a)) << "step " << s;
        EXPECT_LT(Distance(t.x1, t.y1, a), 150.0) << "step " << s;
        ++checked;
      }
    }
    EXPECT_GT(checked, STEPS * 2) << "most frames see both fingers";
  }
}

}  // namespace
}  // namespace quorix
