// The LED parameter procedure frame by frame: which corner frames count, what each corner records,
// when the procedure moves to the next corner, and what the last corner reads and sends.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/dialog/control_ids.h"
#include "support/dialog_harness.h"
#include "support/scratch_directory.h"

namespace quorix {
namespace {

using test_support::CurrentDirectory;
using test_support::DialogHarness;
using test_support::Log;
using test_support::ScratchDirectory;

// What the target display shows of the procedures.
PaintState Picture(const DialogHarness& h) {
  return h.dlg.SnapshotForPaint();
}

constexpr ShadowList kNone{};

// `frames` procedure frames in which the sensors see `left` and `right`.
void Frames(DialogHarness& h, const ShadowList& left, const ShadowList& right, int frames) {
  for (int k = 0; k < frames; ++k) {
    h.st.m_shadowLeft = left;
    h.st.m_shadowRight = right;
    DialogTestPeer::LedProcedureStep(h.dlg);
  }
}

// Top corners that are mirror images of each other under the offsets nledL and nledR (left
// table index i mirrors right index 478 - i): the left sensor saw the left top corner along left
// indices 207 .. 263, and the right sensor sees the right top one along right indices 215 .. 271
// (the span it returns).
ShadowList MirrorTopCorners(DialogHarness& h, std::int32_t nledL, std::int32_t nledR) {
  h.st.m_led.leftTopNear = {true, 207 + nledL, 263 + nledL};
  return {271 + nledR, 215 + nledR};
}

TEST(DialogLedProcedure, AcceptedStartWaitsAtTheLeftTopCornerWithFreshReferences) {
  DialogHarness h;
  h.st.m_frame.referenceLeft.fill(5);
  h.st.m_frame.referenceRight.fill(5);
  h.dlg.OnCommand(IDC_AUTO_SET_PARA);

  EXPECT_EQ(h.log.Lines(), (Log{"send 02 00 ok"}));
  EXPECT_EQ(h.st.m_led.View().state, LedSetupState::BuildingReference);
  EXPECT_TRUE(h.host.ledCornersShown);
  EXPECT_EQ(Picture(h).ledStep, LedStep::LeftTop);
  EXPECT_EQ(Picture(h).pointTaken, 0);
  EXPECT_EQ(h.st.m_frame.referenceCountLeft, 5);
  EXPECT_EQ(h.st.m_frame.referenceCountRight, 5);
  for (std::size_t k = 0; k < 1000; ++k) {
    ASSERT_EQ(h.st.m_frame.referenceLeft[k], 0) << k;
    ASSERT_EQ(h.st.m_frame.referenceRight[k], 0) << k;
  }
}

TEST(DialogLedProcedure, RefusedStartStopsTheOtherProceduresAllTheSame) {
  for (int command : {IDC_NINE_POINT_STEP, IDC_FINE_TUNE, IDC_SHORTCUT8}) {
    SCOPED_TRACE(command);
    DialogHarness h;
    h.dlg.OnCommand(command);
    h.Hold(Point{2400, 1400}, 20);  // a touch on its way to being recorded
    h.link.refuseAll = true;
    h.log.Clear();
    const SensorFrame before = h.st.m_frame;

    h.dlg.OnCommand(IDC_AUTO_SET_PARA);
    EXPECT_EQ(h.log.Lines(), (Log{"send 02 00 refused"}));  // and no message
    EXPECT_EQ(Picture(h).ledStep, LedStep::Off);
    EXPECT_FALSE(h.host.ledCornersShown);
    EXPECT_TRUE(h.st.m_frame == before);
    EXPECT_EQ(Picture(h).ninePointCollecting, 0);
    EXPECT_EQ(Picture(h).pointIndex, -1);
    EXPECT_EQ(h.st.m_shortcut.state, ShortcutState::Idle);
    EXPECT_EQ(h.st.m_shortcut.corner, -1);
    EXPECT_EQ(Picture(h).fineTuneActive, 0);
    EXPECT_EQ(Picture(h).fineTuneIndex, -1);
    EXPECT_EQ(h.st.m_targets.HoldFrames(), 0);
  }
}

TEST(DialogLedProcedure, CornerFramesCountOnlyWhenTheCornerIsSeen) {
  DialogHarness h;
  h.dlg.OnCommand(IDC_AUTO_SET_PARA);
  const ShadowList left{400, 410};
  const ShadowList oneRight{300, 310};
  const ShadowList twoRight{300, 310, 200, 210};
  const std::int32_t initialEnd = h.st.g_panel.R_end;

  // Two right spans at the left top corner: neither counted nor recorded.
  Frames(h, left, twoRight, 60);
  EXPECT_EQ(h.st.m_led.View().spanCountLeft, 1);
  EXPECT_EQ(h.st.m_led.View().spanCountRight, 2);
  EXPECT_FALSE(Picture(h).ledCornerSeen);
  EXPECT_EQ(h.st.m_targets.HoldFrames(), 0);
  EXPECT_EQ(Picture(h).pointTaken, 0);
  EXPECT_EQ(h.st.g_panel.R_end, initialEnd);
  // The right sensor then sees nothing: nothing was recorded, so the step stays.
  Frames(h, left, kNone, 5);
  EXPECT_EQ(Picture(h).ledStep, LedStep::LeftTop);

  // Counted frames add up across frames that fail the condition and across a lift.
  Frames(h, left, oneRight, 30);
  Frames(h, left, twoRight, 10);
  Frames(h, kNone, kNone, 3);
  EXPECT_EQ(h.st.m_targets.HoldFrames(), 30);
  EXPECT_EQ(Picture(h).ledStep, LedStep::LeftTop);
  Frames(h, left, oneRight, 20);
  EXPECT_EQ(Picture(h).pointTaken, 0);
  EXPECT_EQ(h.st.g_panel.R_end, initialEnd);
  Frames(h, left, oneRight, 1);
  EXPECT_EQ(Picture(h).pointTaken, 1);
  EXPECT_EQ(h.st.m_targets.HoldFrames(), 0);
  EXPECT_EQ(h.st.g_panel.R_end, 300);

  // Recorded, but both sensors still see something: no advance yet.
  Frames(h, left, twoRight, 5);
  EXPECT_EQ(Picture(h).ledStep, LedStep::LeftTop);
  Frames(h, left, kNone, 1);
  EXPECT_EQ(Picture(h).ledStep, LedStep::LeftBottom);
  EXPECT_EQ(Picture(h).pointTaken, 0);
  EXPECT_EQ(h.st.m_targets.HoldFrames(), 0);
  EXPECT_EQ(h.Entries({"send", "message"}), (Log{"send 02 00 ok"}));
}

TEST(DialogLedProcedure, EachCornerRecordsItsEdgeOfTheSortedSpans) {
  using Field = std::int32_t PanelParameters::*;
  struct Case {
    const char* name;
    LedStep step;
    ShadowList left;
    ShadowList right;
    std::vector<std::pair<Field, std::int32_t>> recorded;
    NearCornerShadow near{};  // at a top corner: the other sensor's spans from lowest to highest
  };
  const Case cases[] = {
      {"left top: lower edge and centre of the right span",
       LedStep::LeftTop,
       {250, 290, 200, 230},
       {300, 310},
       {{&PanelParameters::R_end, 300}, {&PanelParameters::refPixel_R, 305}},
       {true, 200, 290}},
      {"left bottom, two spans: lower edge of the higher one",
       LedStep::LeftBottom,
       {700, 760, 600, 640},
       kNone,
       {{&PanelParameters::L_end, 700}}},
      {"left bottom, one span",
       LedStep::LeftBottom,
       {600, 640},
       kNone,
       {{&PanelParameters::L_end, 600}}},
      {"right bottom, two spans: upper edge of the lower one",
       LedStep::RightBottom,
       kNone,
       {60, 80, 30, 45},
       {{&PanelParameters::R_start, 45}}},
      {"right bottom, one span",
       LedStep::RightBottom,
       kNone,
       {60, 80},
       {{&PanelParameters::R_start, 80}}},
      // Without a geometry file the bases stay 36 and 442 (offsets 49 and 28); the right spans
      // are where the right top corner mirrors the left top one, so the setup stores.
      {"right top: upper edge and centre of the left span",
       LedStep::RightTop,
       {80, 90},
       {280, 299, 243, 260},
       {{&PanelParameters::L_start, 90}, {&PanelParameters::refPixel_L, 85}},
       {true, 243, 299}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory scratch;  // the right top corner reads para1.txt: there is none here
    CurrentDirectory cwd(scratch.Path());
    DialogHarness h;
    DialogTestPeer::PutLedSetupAt(h.dlg, c.step);
    h.st.g_panel.refPixel_R = 470;  // where the left top corner was seen
    MirrorTopCorners(h, 85 - 36, 470 - 442);
    const PanelParameters before = h.st.g_panel;

    Frames(h, c.left, c.right, 50);
    EXPECT_EQ(Picture(h).pointTaken, 0);
    for (const auto& [field, value] : c.recorded) {
      EXPECT_EQ(h.st.g_panel.*field, before.*field);
    }
    Frames(h, c.left, c.right, 1);
    if (c.step == LedStep::RightTop) {
      EXPECT_EQ(Picture(h).ledStep, LedStep::Off) << "the last corner ends the setup";
    } else {
      EXPECT_EQ(Picture(h).pointTaken, 1);
      EXPECT_EQ(Picture(h).ledStep, c.step);
    }
    for (const auto& [field, value] : c.recorded) {
      EXPECT_EQ(h.st.g_panel.*field, value);
    }
    if (c.step == LedStep::LeftTop) {
      EXPECT_EQ(h.st.m_led.leftTopNear, c.near);
    } else if (c.step == LedStep::RightTop) {
      EXPECT_EQ(h.st.m_led.rightTopNear, c.near);
    }
  }
}

// The right top corner ends the setup as soon as it is recorded: the geometry file, the bases,
// the stores unless the offsets are out of reach or the top corners are no mirror images, and the
// end, whatever the panel answers.
TEST(DialogLedProcedure, RightTopCornerReadsTheGeometrySendsTheParametersAndEnds) {
  struct Case {
    const char* name;
    ShadowList left;
    std::int32_t rightTopShift;  // pixels the right sensor sees the right top corner off mirror
    std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> refused;
    Log outcome;
    LedOutcome ended;
  };
  const Case cases[] = {
      {"all accepted",
       {80, 90},
       0,
       {},
       {"pause 100", "send f0 06 ok", "pause 100", "send f0 02 ok", "pause 100", "send 02 01 ok"},
       LedOutcome::Stored},
      {"parameter report refused",
       {80, 90},
       0,
       {{0xF0, 0x06}},
       {"pause 100", "send f0 06 refused", "pause 100", "send f0 02 ok", "pause 100",
        "send 02 01 ok"},
       LedOutcome::Stored},
      {"reference pixels refused",
       {80, 90},
       0,
       {{0xF0, 0x02}},
       {"pause 100", "send f0 06 ok", "pause 100", "send f0 02 refused"},
       LedOutcome::Refused},
      {"offsets out of reach: nothing stored",
       {500, 520},
       0,
       {},
       {"pause 100", "send 02 01 ok"},
       LedOutcome::Failed},
      // 30 pixels there put the corners 75 units off mirror images: a turned screen.
      {"top corners no geometry file describes: nothing stored",
       {80, 90},
       30,
       {},
       {"pause 100", "send 02 01 ok"},
       LedOutcome::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory scratch;
    scratch.Write("para1.txt", "L=4800,L'=-295,H=2850,H'=285\n");
    CurrentDirectory cwd(scratch.Path());
    DialogHarness h;
    for (const auto& [code, type] : c.refused) {
      h.link.Refuse(code, type);
    }
    DialogTestPeer::PutLedSetupAt(h.dlg, LedStep::RightTop);
    h.st.g_panel.L1 = 1000;
    h.st.g_panel.H1 = 1000;
    h.st.g_panel.refPixel_R = 470;
    h.st.m_ledPanelBefore = h.st.g_panel;
    const PanelParameters before = h.st.g_panel;
    // The file's slope lies nearest to entries 47 and 431, so the offsets come out 38 and 39.
    ShadowList rightTop = MirrorTopCorners(h, 85 - 47, 470 - 431);
    rightTop[0] += c.rightTopShift;
    rightTop[1] += c.rightTopShift;

    Frames(h, c.left, rightTop, 51);
    EXPECT_EQ(h.Outcome(), c.outcome);
    EXPECT_EQ(Picture(h).ledStep, LedStep::Off) << "the setup has ended, the finger still down";
    EXPECT_FALSE(h.dlg.ProcedureRunning());
    EXPECT_EQ(Picture(h).ledOutcome, c.ended);
    if (c.ended == LedOutcome::Failed) {
      // The dialog keeps the parameters it had.
      for (auto field :
           {&PanelParameters::L1, &PanelParameters::L_start, &PanelParameters::refPixel_L,
            &PanelParameters::ledBase_L, &PanelParameters::ledBase_R, &PanelParameters::Nled_L,
            &PanelParameters::Nled_R}) {
        EXPECT_EQ(h.st.g_panel.*field, before.*field);
      }
      continue;
    }
    // 285 / 4505 lies nearest to entry 47 of the left table, entry 431 of the right one.
    EXPECT_EQ(h.st.g_panel.L1, 4800);
    EXPECT_EQ(h.st.g_panel.H1, 2850);
    EXPECT_EQ(h.st.g_panel.ledBase_L, 47);
    EXPECT_EQ(h.st.g_panel.ledBase_R, 431);
    EXPECT_EQ(h.st.g_panel.Nled_L, 85 - 47);
    EXPECT_EQ(h.st.g_panel.Nled_R, 470 - 431);

    // The finger held on, and lifted: nothing more happens.
    h.log.Clear();
    Frames(h, c.left, rightTop, 60);
    Frames(h, kNone, kNone, 2);
    EXPECT_EQ(h.Outcome(), Log{});
  }
}

// The geometry file the program was given (the virtual panel's own) is read, not the current
// directory's.
TEST(DialogLedProcedure, ReadsTheGeometryFileItWasGiven) {
  ScratchDirectory scratch;
  scratch.Write("para1.txt", "L=4700,L'=100,H=2800,H'=160\n");
  const std::string given = scratch.Write("panel.txt", "L=4800,L'=-295,H=2850,H'=285\n");
  CurrentDirectory cwd(scratch.Path());
  DialogHarness h;
  h.dlg.SetGeometryFile(given);
  DialogTestPeer::PutLedSetupAt(h.dlg, LedStep::RightTop);
  h.st.g_panel.refPixel_R = 470;
  Frames(h, {80, 90}, MirrorTopCorners(h, 85 - 47, 470 - 431), 51);
  EXPECT_EQ(Picture(h).ledOutcome, LedOutcome::Stored);
  EXPECT_EQ(h.st.g_panel.L1, 4800);
  EXPECT_EQ(h.st.g_panel.Lprime, -295);
  EXPECT_EQ(h.st.g_panel.Hprime, 285);
}

// The setup ends with the touch output as the user left it: on, unless the user had switched it
// off; a nine-point run that the setup interrupted starts over with it off at the first
// touch-free frame.
TEST(DialogLedProcedure, TheLastCornerGivesTheTouchOutputBack) {
  struct Case {
    const char* name;
    bool outputOn;
    bool wanted;  // as the user left it with command 1011
    bool ninePointInterrupted;
    bool outputOnAfter;
    Log outcome;
  };
  const Case cases[] = {
      {"output on", true, true, false, true, {}},
      {"output off by a procedure", false, true, false, true, {"send 01 01 ok"}},
      {"output off by the user", false, false, false, false, {}},
      {"within a nine-point run",
       true,
       true,
       true,
       false,
       {"pause 100", "send 01 00 ok", "pause 100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory scratch;
    CurrentDirectory cwd(scratch.Path());
    DialogHarness h;
    DialogTestPeer::PutLedSetupAt(h.dlg, LedStep::RightTop);
    h.st.g_panel.refPixel_R = 470;
    h.st.m_touchOutputOn = c.outputOn;
    h.st.m_touchOutputWanted = c.wanted;
    if (c.ninePointInterrupted) {
      h.st.m_ninePoint.state = NinePointState::Interrupted;
    }
    // Without a geometry file the bases stay 36 and 442: offsets 49 and 28.
    const ShadowList rightTop = MirrorTopCorners(h, 85 - 36, 470 - 442);
    Frames(h, {80, 90}, rightTop, 50);
    h.log.Clear();

    Frames(h, {80, 90}, rightTop, 1);
    EXPECT_EQ(Picture(h).ledStep, LedStep::Off);
    EXPECT_EQ(Picture(h).pointIndex, -1);
    EXPECT_EQ(h.st.m_touchOutputOn, c.outputOnAfter);
    Log ends = h.Outcome();
    ends.erase(ends.begin(), ends.begin() + 6);  // the three stores with their pauses
    EXPECT_EQ(ends, c.outcome);
    if (c.ninePointInterrupted) {
      // The panel's first shadow report without a touch starts the nine-point run over.
      h.log.Clear();
      h.Lift(1);
      EXPECT_EQ(Picture(h).pointIndex, 0);
      EXPECT_EQ(h.st.m_ninePoint.state, NinePointState::Collecting);
    }
  }
}

}  // namespace
}  // namespace quorix
