// The realistic virtual panel as a device: its mounting, its settings, what it does with each
// output report, and where it reports a touch from the coefficients stored in it.
#include "sim/panel_device.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "device/input_report.h"
#include "device/output_report.h"
#include "sim/mounting.h"
#include "sim/panel_config.h"

namespace quorix::sim {
namespace {

using Bytes = std::array<std::uint8_t, REPORT_SIZE>;

TEST(PanelMounting, PanelToScreenUndoesScreenToPanel) {
  // Rotation, keystone, scale and offset are all set at once, with different values per axis, so
  // the inverse has to undo them in the right order as well as singly.
  Mounting crooked;
  crooked.rotationDeg = -2.0;
  crooked.keystone = 0.05;
  crooked.scaleX = 0.97;
  crooked.scaleY = 1.04;
  crooked.offsetX = 70.0;
  crooked.offsetY = -35.0;
  for (const Mounting& m : {Mounting{}, crooked}) {
    for (const PointD s : {PointD{0, 0}, PointD{960, 540}, PointD{1919, 1079}, PointD{37, 1000}}) {
      const PointD back = PanelToScreen(m, ScreenToPanel(m, s.x, s.y, 1920, 1080), 1920, 1080);
      EXPECT_NEAR(back.x, s.x, 1e-9);
      EXPECT_NEAR(back.y, s.y, 1e-9);
    }
  }
  // Straight, the screen's corners lie on the nominal area's corners.
  const PointD topLeft = ScreenToPanel(Mounting{}, 0, 0, 1920, 1080);
  EXPECT_DOUBLE_EQ(topLeft.x, NOMINAL_CENTRE_X - NOMINAL_HALF_WIDTH);
  EXPECT_DOUBLE_EQ(topLeft.y, NOMINAL_CENTRE_Y - NOMINAL_HALF_HEIGHT);
}

TEST(PanelSettings, KeysSetTheirValuesAndMalformedOnesChangeNothing) {
  PanelConfig c;
  EXPECT_TRUE(SetPanelSetting(c, "rotate=-1.5"));
  EXPECT_TRUE(SetPanelSetting(c, "offset=40,-30"));
  EXPECT_TRUE(SetPanelSetting(c, "nled=60,30"));
  EXPECT_EQ(c.mounting.rotationDeg, -1.5);
  EXPECT_EQ(c.mounting.offsetX, 40.0);
  EXPECT_EQ(c.mounting.offsetY, -30.0);
  EXPECT_EQ(c.optics.nledL, 60);
  EXPECT_EQ(c.storedNledL, 60) << "a factory-set panel reports its true offsets";
  // From here on the stored offsets no longer follow nled. The panel can thus be given wrong
  // stored values on purpose: it reports 45 while its optics were last set to 61.
  EXPECT_TRUE(SetPanelSetting(c, "stored=45,26"));
  EXPECT_TRUE(SetPanelSetting(c, "nled=61,31"));
  EXPECT_EQ(c.storedNledL, 45) << "stored offsets given apart stay";
  // Whichever comes first: stored offsets given apart are what the panel reports.
  for (const auto& order :
       {std::array{"stored=52,37", "nled=60,30"}, std::array{"nled=60,30", "stored=52,37"}}) {
    PanelConfig d;
    EXPECT_TRUE(SetPanelSetting(d, order[0]));
    EXPECT_TRUE(SetPanelSetting(d, order[1]));
    EXPECT_EQ(d.optics.nledL, 60);
    EXPECT_EQ(d.storedNledL, 52);
    EXPECT_EQ(d.storedNledR, 37);
  }

  const PanelConfig before = c;
  // The list mixes missing values, a wrong number of values, values out of range, an unknown key
  // and 1e400, which is too large for a double.
  for (const char* bad : {"rotate", "rotate=", "rotate=x", "rotate=90", "offset=5", "nled=1,2,3",
                          "noise=-0.1", "scale=0", "colour=red", "keystone=1e400"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(SetPanelSetting(c, bad));
    EXPECT_EQ(c.mounting.rotationDeg, before.mounting.rotationDeg);
    EXPECT_EQ(c.optics.nledL, before.optics.nledL);
  }
}

// Byte 0 stays 0; the command code sits in byte 1 and its type in byte 2, the same header the
// output report builder writes.
Bytes Command(std::uint8_t code, std::uint8_t type) {
  Bytes r{};
  r[1] = code;
  r[2] = type;
  return r;
}

// Goes through the program's own report builder, so the simulated panel is tested against the real
// layout and not a copy of it.
Bytes Store(std::uint8_t type, const OutputPayload& payload) {
  Bytes r{};
  BuildOutputReport(COMMAND_STORE, type, payload, r);
  return r;
}

// One panel lives through the whole test, so the order of the steps matters: the shadow mode
// chosen with type 1 must still be on when the stored parameters are read back from a frame.
TEST(PanelDevice, ActsOnEveryReportItKnows) {
  PanelDevice panel(PanelConfig{});
  std::vector<Report> frame;

  panel.Receive(Command(COMMAND_TOUCH_OUTPUT, 0).data(), REPORT_SIZE);
  EXPECT_FALSE(panel.TouchOutputOn());
  EXPECT_EQ(panel.Probe(960, 540, 1920, 1080).state, OutputState::Off);
  panel.Receive(Command(COMMAND_TOUCH_OUTPUT, 1).data(), REPORT_SIZE);
  EXPECT_TRUE(panel.TouchOutputOn());

  panel.Receive(Command(COMMAND_AUTO_PARAMETERS, 0).data(), REPORT_SIZE);
  panel.NextFrame(frame);
  // Type 0 selects profile frames, which take several reports per side. Type 1 selects shadow
  // frames, where a single report covers both sides.
  EXPECT_EQ(frame.size(), 2u * REPORTS_PER_SIDE);
  panel.Receive(Command(COMMAND_AUTO_PARAMETERS, 1).data(), REPORT_SIZE);
  panel.NextFrame(frame);
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0][1], SHADOW_REPORT_KIND);

  PanelParameters sent;
  sent.L1 = 4700;
  sent.H1 = 2800;
  sent.Nled_L = -35;
  sent.Nled_R = 60;
  sent.L_end = 520;
  sent.R_start = 70;
  panel.Receive(Store(STORE_PANEL_PARAMETERS, {.panel = &sent}).data(), REPORT_SIZE);
  EXPECT_EQ(panel.Stored().L1, 4700);
  EXPECT_EQ(panel.Stored().Nled_L, -35);
  EXPECT_EQ(panel.Stored().L_end, 520);
  // The shadow report carries what was stored.
  panel.NextFrame(frame);
  SensorFrame sensors;
  ShadowList left{};
  ShadowList right{};
  PanelParameters reported;
  // Decoding with the program's input parser closes the circle: parameters stored by an output
  // report must come back through an input report.
  AssembleInputReport(sensors, frame[0].data(), frame[0].size(), left, right, reported);
  EXPECT_EQ(reported.L1, 4700);
  EXPECT_EQ(reported.Nled_L, -35);
  EXPECT_EQ(reported.R_start, 70);

  sent.refPixel_L = 450;
  sent.ledBase_L = 380;
  sent.refPixel_R = 140;
  sent.ledBase_R = 99;
  panel.Receive(Store(STORE_REFERENCE_PIXELS, {.panel = &sent}).data(), REPORT_SIZE);
  // The panel derives the offsets from this report as reference pixel minus LED base: 450 - 380 =
  // 70 on the left and 140 - 99 = 41 on the right. They replace the -35 and 60 stored before.
  EXPECT_EQ(panel.Stored().Nled_L, 70);
  EXPECT_EQ(panel.Stored().Nled_R, 41);

  panel.Receive(Store(STORE_OS_MODE, {.osMode = 0}).data(), REPORT_SIZE);
  EXPECT_EQ(panel.OsMode(), 0);
}

TEST(PanelDevice, IgnoresWhatItDoesNotKnow) {
  PanelDevice panel(PanelConfig{});
  const PanelParameters stored = panel.Stored();
  const QuadrantMappings mappings = panel.StoredMappings();
  PanelParameters noGeometry;
  noGeometry.L1 = 0;
  // The offset is valid by itself, so it would reveal a report that was applied in part despite
  // its zero width.
  noGeometry.Nled_L = 7;
  const std::array<CoefficientSet, 4> quad{};
  Bytes shortStore = Store(STORE_QUADRANTS_0_2, {.quadCoef = &quad});
  const Bytes nonsense[] = {Command(0x03, 0x00),
                            Command(COMMAND_TOUCH_OUTPUT, 2),
                            Command(COMMAND_AUTO_PARAMETERS, 7),
                            Command(COMMAND_STORE, 0x33),
                            Store(STORE_PANEL_PARAMETERS, {.panel = &noGeometry}),
                            Store(STORE_OS_MODE, {.osMode = 9})};
  for (const Bytes& r : nonsense) {
    panel.Receive(r.data(), r.size());
  }
  panel.Receive(shortStore.data(), 64);  // too short for its payload
  panel.Receive(nullptr, REPORT_SIZE);
  // Two bytes end before the type in byte 2. If the panel acted on them anyway, touch output would
  // go off and the check below would fail.
  panel.Receive(Command(COMMAND_TOUCH_OUTPUT, 0).data(), 2);
  // Plain int32 fields without padding: equal bytes are equal parameters.
  EXPECT_EQ(std::memcmp(&panel.Stored(), &stored, sizeof stored), 0);
  EXPECT_EQ(panel.StoredMappings(), mappings);
  EXPECT_TRUE(panel.TouchOutputOn());
  EXPECT_FALSE(panel.ProfileMode());
  EXPECT_EQ(panel.OsMode(), 1);
}

TEST(PanelDevice, ReportsTouchesThroughTheStoredMappings) {
  PanelConfig config;
  // Without noise, the separate measurement further down sees the same panel point as the probe,
  // so the two can be compared closely.
  config.optics.noise = 0.0;
  PanelDevice panel(config);
  // Uncalibrated and mounted straight, the factory mapping already fits.
  const TouchOutput factory = panel.Probe(960, 540, 1920, 1080);
  ASSERT_EQ(factory.state, OutputState::Reported);
  EXPECT_NEAR(factory.screen.x, 960, 6);
  EXPECT_NEAR(factory.screen.y, 540, 6);

  // A mapping that halves everything, stored in all four quadrants.
  const CoefficientSet half{0.5 * OUTPUT_MAX_X / 4300, 0, 0, 0, 0.5 * OUTPUT_MAX_Y / 2420, 0, 0, 0};
  const std::array<CoefficientSet, 4> quad{half, half, half, half};
  const CoefficientSet reserved{};
  const OutputPayload payload{.quadCoef = &quad, .quadCoefReserved = &reserved};
  // It takes three reports to replace the four sets, because the third set is split between the
  // first two. Leaving one out would keep factory coefficients in part of the panel.
  for (std::uint8_t type : {STORE_QUADRANTS_0_2, STORE_QUADRANTS_1_2, STORE_QUADRANT_3}) {
    panel.Receive(Store(type, payload).data(), REPORT_SIZE);
  }
  Point measured;
  ASSERT_TRUE(panel.MeasurePanelPoint(960, 540, 1920, 1080, measured));
  const TouchOutput out = panel.Probe(960, 540, 1920, 1080);
  ASSERT_EQ(out.state, OutputState::Reported);
  // OUTPUT_MAX_X cancels once the output is scaled to the screen: a measured x of 2150 gives 0.5 *
  // 2150 * 1920 / 4300 = 480. The half-pixel tolerance leaves room for rounding.
  EXPECT_NEAR(out.screen.x, 0.5 * measured.x * 1920 / 4300, 0.5);
  EXPECT_NEAR(out.screen.y, 0.5 * measured.y * 1080 / 2420, 0.5);

  // Unseen differs from Off: touch output is still on, but the point lies far left of the panel.
  EXPECT_EQ(panel.Probe(-3000, 540, 1920, 1080).state, OutputState::Unseen) << "off the panel";
}

}  // namespace
}  // namespace quorix::sim
