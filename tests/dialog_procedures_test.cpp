// The nine-point calibration, the fine tune and the touch-output switch at the level of single
// frames and commands: which frames count, when a target is recorded and when the run moves on,
// what each start and end sends and shows.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/dialog/control_ids.h"
#include "support/dialog_harness.h"
#include "support/scratch_directory.h"

namespace quorix {
namespace {

using test_support::DialogHarness;
using test_support::Log;
using test_support::Near;

// What the target display shows of the procedures.
PaintState Picture(const DialogHarness& h) {
  return h.dlg.SnapshotForPaint();
}

// Where the panel sees a screen target of a 1920 x 1080 screen (panel units).
constexpr Point PanelPoint(int sx, int sy) {
  return {300 + sx * 4200 / 1920, 300 + sy * 2400 / 1080};
}

// The nine targets in their order: top row left to right, middle row right to left, bottom row
// left to right.
constexpr std::array<Point, 9> kNineTargets = {
    PanelPoint(40, 40),    PanelPoint(960, 40),   PanelPoint(1880, 40),
    PanelPoint(1880, 540), PanelPoint(960, 540),  PanelPoint(40, 540),
    PanelPoint(40, 1040),  PanelPoint(960, 1040), PanelPoint(1880, 1040)};

constexpr Point kTouch = PanelPoint(960, 540);
// Two touches that both sensors see apart.
constexpr Point kPairA{1200, 600};
constexpr Point kPairB{3600, 1200};
constexpr Point kUnset{-5, -5};

// Starts the nine-point run through command 1025 and forgets what the start logged.
void StartNinePoint(DialogHarness& h) {
  h.dlg.OnCommand(IDC_NINE_POINT_STEP);
  ASSERT_EQ(Picture(h).pointIndex, 0);
  ASSERT_EQ(Picture(h).ninePointCollecting, 1);
  h.log.Clear();
}

// --- Nine-point calibration: start ---------------------------------------------------------

TEST(DialogNinePoint, SetSystemSendsTheModeAndSwitchesTheTouchOutputOffTwice) {
  DialogHarness h;
  h.host.osChoice = 0;  // "WinXP"
  h.dlg.OnCommand(IDC_SET_SYSTEM);

  ASSERT_FALSE(h.link.Written().empty());
  EXPECT_EQ(h.link.Written()[0][6], 0);  // the mode byte of (0xF0, 0x05)
  const Log hides = h.Entries({"hide"});
  const Log tenControls = {"hide 1036", "hide 1045", "hide 1035", "hide 1033", "hide 1034",
                           "hide 1037", "hide 1039", "hide 1040", "hide 1041", "hide 1042"};
  ASSERT_GE(hides.size(), tenControls.size());
  EXPECT_EQ(Log(hides.begin(), hides.begin() + 10), tenControls);
  // The start's own (0x01, 0x00) between two pauses, then ToggleTouchOutput's after one more.
  EXPECT_EQ(h.Outcome(),
            (Log{"send f0 05 ok", "fullscreen", "pause 100", "send 01 00 ok", "pause 100",
                 "fullscreen", "pause 100", "send 01 00 ok", "pause 100"}));
  EXPECT_EQ(h.Entries({"caption", "enable"}),
            (Log{"caption 1025 Calibrate-2/9", "caption 1011 TurnOn TP", "enable 1020"}));
  EXPECT_EQ(h.st.g_osMode, 0);
  EXPECT_EQ(h.st.m_touchOutputOn, 0);
  EXPECT_EQ(Picture(h).pointIndex, 0);
  EXPECT_EQ(Picture(h).ninePointCollecting, 1);
  EXPECT_TRUE(h.st.m_ninePoint.Running());
  EXPECT_EQ(h.st.m_drawOffsetY, 0);
}

TEST(DialogNinePoint, SetSystemThatCannotStartChangesNothing) {
  struct Case {
    const char* name;
    int osChoice;
    bool refuse;
    Log outcome;
  };
  const Case cases[] = {
      {"no system chosen", -1, false, {"message none Please choose win7 or winXP!"}},
      {"mode refused", 1, true, {"send f0 05 refused", "message none Set Fail!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogHarness h;
    h.host.osChoice = c.osChoice;
    h.link.refuseAll = c.refuse;
    h.dlg.OnCommand(IDC_SET_SYSTEM);
    EXPECT_EQ(h.Outcome(), c.outcome);
    EXPECT_TRUE(h.Entries({"hide", "caption"}).empty());
    EXPECT_EQ(Picture(h).ninePointCollecting, 0);
    EXPECT_FALSE(h.st.m_ninePoint.Running());
    EXPECT_EQ(Picture(h).pointIndex, -1);
    EXPECT_EQ(h.st.m_touchOutputOn, 1);
  }
}

TEST(DialogNinePoint, RefusedStartLeavesTheRunIdleInTheNormalWindow) {
  DialogHarness h;
  h.link.refuseAll = true;
  h.st.m_ninePoint.measured[0] = kUnset;
  h.dlg.OnCommand(IDC_NINE_POINT_STEP);

  EXPECT_EQ(h.Outcome(),
            (Log{"fullscreen", "pause 100", "send 01 00 refused", "pause 100",
                 "message none TP communication fail!", "send 01 01 refused", "normal"}));
  EXPECT_EQ(Picture(h).ninePointCollecting, 0);
  EXPECT_FALSE(h.st.m_ninePoint.Running());
  EXPECT_EQ(Picture(h).pointIndex, -1);
  EXPECT_EQ(h.st.m_touchOutputOn, 1);
  EXPECT_EQ(h.st.m_drawOffsetY, h.st.m_savedDrawOffsetY);

  // Touches afterwards are not collected.
  h.Tap(kTouch);
  EXPECT_EQ(h.st.m_targets.HoldFrames(), 0);
  EXPECT_EQ(h.st.m_ninePoint.measured[0], kUnset);
}

// --- Nine-point calibration: recording and release -----------------------------------------

TEST(DialogNinePoint, TargetIsRecordedOnTheFiftyFirstCountedSingleTouchFrame) {
  struct Case {
    const char* name;
    int before;  // single-touch frames before a lift (no lift when `after` is 0)
    int after;   // single-touch frames after the lift
    bool recorded;
  };
  const Case cases[] = {
      {"50 frames are not enough", 50, 0, false},
      {"the 51st frame records", 51, 0, true},
      {"30, lift, 21 add up", 30, 21, true},
      {"30, lift, 20 are one short", 30, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogHarness h;
    StartNinePoint(h);
    h.st.m_ninePoint.measured[0] = kUnset;
    h.Hold(kTouch, c.before);
    if (c.after > 0) {
      h.Lift(3);
      EXPECT_EQ(Picture(h).pointIndex, 0);  // a lift without a recording does not advance
      EXPECT_EQ(h.st.m_targets.HoldFrames(), c.before);  // ... nor reset the count
      h.Hold(kTouch, c.after);
    }
    EXPECT_EQ(Picture(h).pointIndex, 0);
    EXPECT_EQ(Picture(h).pointTaken, c.recorded ? 1 : 0);
    EXPECT_EQ(h.st.m_targets.HoldFrames(), c.recorded ? 0 : c.before + c.after);
    if (c.recorded) {
      EXPECT_TRUE(Near(h.st.m_ninePoint.measured[0], kTouch));
    } else {
      EXPECT_EQ(h.st.m_ninePoint.measured[0], kUnset);
    }

    // One touch-free frame moves a recorded run on by exactly one target.
    h.Lift(3);
    EXPECT_EQ(Picture(h).pointIndex, c.recorded ? 1 : 0);
    EXPECT_TRUE(h.Entries({"send", "message"}).empty());
  }
}

TEST(DialogNinePoint, FingerHeldAfterARecordingIsRecordedAgainIntoTheSameTarget) {
  DialogHarness h;
  StartNinePoint(h);
  h.Hold(kTouch, 51);
  ASSERT_EQ(Picture(h).pointTaken, 1);
  h.Hold(kTouch, 50);
  EXPECT_EQ(h.st.m_targets.HoldFrames(), 50);
  h.Hold(kTouch, 1);
  EXPECT_EQ(h.st.m_targets.HoldFrames(), 0);
  EXPECT_EQ(Picture(h).pointIndex, 0);
}

TEST(DialogNinePoint, TwoTouchFramesNeitherCountNorRelease) {
  DialogHarness h;
  StartNinePoint(h);
  h.st.m_ninePoint.measured[0] = kUnset;

  h.HoldPair(kPairA, kPairB, 60);
  ASSERT_EQ(h.st.m_touchCount, 2);
  EXPECT_EQ(h.st.m_targets.HoldFrames(), 0);

  h.Hold(kTouch, 30);
  h.HoldPair(kPairA, kPairB, 60);
  EXPECT_EQ(h.st.m_targets.HoldFrames(), 30);  // not reset either
  h.Hold(kTouch, 20);
  EXPECT_EQ(h.st.m_ninePoint.measured[0], kUnset);
  h.Hold(kTouch, 1);
  ASSERT_EQ(Picture(h).pointTaken, 1);
  EXPECT_TRUE(Near(h.st.m_ninePoint.measured[0], kTouch));

  // A second finger after the recording does not count as lifting.
  h.HoldPair(kPairA, kPairB, 10);
  EXPECT_EQ(Picture(h).pointIndex, 0);
  EXPECT_EQ(Picture(h).pointTaken, 1);
  h.Lift();
  EXPECT_EQ(Picture(h).pointIndex, 1);
  EXPECT_EQ(Picture(h).pointTaken, 0);
}

TEST(DialogNinePoint, NinthTargetFinishesWhileTheFingerIsDown) {
  DialogHarness h;
  StartNinePoint(h);
  for (int k = 0; k < 8; ++k) {
    h.Tap(kNineTargets[k]);
  }
  ASSERT_EQ(Picture(h).pointIndex, 8);
  EXPECT_TRUE(h.Entries({"send", "message", "normal"}).empty());

  h.Hold(kNineTargets[8], 51);
  for (int k = 0; k < 9; ++k) {
    EXPECT_TRUE(Near(h.st.m_ninePoint.measured[k], kNineTargets[k])) << "target " << k;
  }
  EXPECT_EQ(Picture(h).ninePointCollecting, 0);
  EXPECT_FALSE(h.st.m_ninePoint.Running());
  EXPECT_EQ(Picture(h).pointIndex, 8);
  EXPECT_EQ(Picture(h).pointTaken, 1);
  EXPECT_EQ(h.st.m_touchOutputOn, 1);
  // Reference targets: the screen targets scaled to 0 .. 1919 by 0 .. 1079.
  EXPECT_EQ(h.st.m_ninePoint.reference[0], (Point{39, 39}));
  EXPECT_EQ(h.st.m_ninePoint.reference[8], (Point{1879, 1039}));

  // The finger stays down, then lifts: nothing starts again.
  h.log.Clear();
  h.Hold(kNineTargets[8], 120);
  h.Lift(5);
  EXPECT_TRUE(h.Outcome().empty());
  EXPECT_EQ(Picture(h).pointIndex, 8);
  EXPECT_EQ(Picture(h).ninePointCollecting, 0);
}

// Whatever the end, the touch output is on before the box that says it: on a station with no
// mouse the panel's touch is the only way to answer the box.
TEST(DialogNinePoint, EndOfTheRunSendsOrFailsAsTheMeasurementsAllow) {
  std::array<Point, 9> swapped = kNineTargets;
  swapped[3] = {kNineTargets[4].x - 400, kNineTargets[3].y};  // middle-right left of the centre

  struct Case {
    const char* name;
    std::array<Point, 9> points;
    int screen;  // width and height of a square screen; 0 for 1920 x 1080
    bool refuseSecondReport;
    Log outcome;
  };
  const Case cases[] = {
      {"accepted",
       kNineTargets,
       0,
       false,
       {"pause 100", "send f0 00 ok", "pause 100", "send f0 01 ok", "pause 100", "send f0 10 ok",
        "pause 100", "send 01 01 ok", "message information Calibration complete", "send 01 01 ok",
        "normal", "stored"}},
      {"coefficient report refused",
       kNineTargets,
       0,
       true,
       {"pause 100", "send f0 00 ok", "pause 100", "send f0 01 refused", "send 01 01 ok",
        "message error TP communication fail!", "send 01 01 ok", "normal"}},
      {"quadrant corners out of order",
       swapped,
       0,
       false,
       {"send 01 01 ok", "message error Calibration failed", "send 01 01 ok", "normal"}},
      {"singular quadrant system",
       kNineTargets,
       80,
       false,
       {"send 01 01 ok", "message error Calibration failed", "send 01 01 ok", "normal"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogHarness h;
    if (c.screen > 0) {
      h.host.screenWidth = c.screen;
      h.host.screenHeight = c.screen;
    }
    if (c.refuseSecondReport) {
      h.link.Refuse(0xF0, 0x01);
    }
    StartNinePoint(h);
    for (int k = 0; k < 8; ++k) {
      h.Tap(c.points[k]);
    }
    h.log.Clear();
    h.Hold(c.points[8], 51);
    EXPECT_EQ(h.Outcome(), c.outcome);
    EXPECT_EQ(h.st.m_touchOutputOn, 1);
    EXPECT_FALSE(h.st.m_ninePoint.Running());
  }
}

TEST(DialogNinePoint, SkippedTargetKeepsItsPreviousMeasuredPoint) {
  DialogHarness h;
  StartNinePoint(h);
  h.st.m_ninePoint.measured[1] = kUnset;

  // Recorded with the finger still down, then skipped by the command: lifting afterwards does
  // not move on a second time.
  h.Hold(kNineTargets[0], 51);
  h.dlg.OnCommand(IDC_NINE_POINT_STEP);
  EXPECT_EQ(Picture(h).pointIndex, 1);
  EXPECT_EQ(Picture(h).pointTaken, 0);
  h.Lift(3);
  EXPECT_EQ(Picture(h).pointIndex, 1);

  // Target 1 skipped while waiting for it.
  h.Hold(kTouch, 20);
  h.dlg.OnCommand(IDC_NINE_POINT_STEP);
  EXPECT_EQ(Picture(h).pointIndex, 2);
  EXPECT_EQ(h.st.m_targets.HoldFrames(), 0);
  EXPECT_EQ(h.st.m_ninePoint.measured[1], kUnset);
  EXPECT_TRUE(Near(h.st.m_ninePoint.measured[0], kNineTargets[0]));
  EXPECT_TRUE(h.Entries({"send"}).empty());
}

// --- Step captions, for every procedure that counts its targets on a button ----------------

TEST(DialogProcedureSteps, CaptionNamesTheNextTargetAndWrapsToOne) {
  struct Case {
    const char* name;
    int command;
    int captionControl;
    const char* prefix;
    int targets;
  };
  const Case cases[] = {
      {"nine-point", IDC_NINE_POINT_STEP, IDC_NINE_POINT_STEP, "Calibrate-", 9},
      {"fine tune", IDC_FINE_TUNE, IDC_FINE_TUNE, "Fine Turn-", 12},
      {"eight-corner shortcut run", IDC_SHORTCUT8, IDC_SHORTCUT8, "Shortcut-", 8},
      {"four-corner shortcut run", IDC_SHORTCUT4, IDC_SHORTCUT8, "Shortcut-", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogHarness h;
    // Appended rather than `"literal" + std::string`, which GCC 12 at -O3 wrongly flags with
    // -Wrestrict.
    const std::string control =
        std::string("caption ").append(std::to_string(c.captionControl)) + " ";
    const std::string total = std::string("/").append(std::to_string(c.targets));
    Log expected;
    for (int n = 2; n <= c.targets; ++n) {
      expected.push_back(control + c.prefix + std::to_string(n) + total);
    }
    expected.push_back(control + c.prefix + "1" + total);

    // Start, then one command per target until the last one is expected.
    for (int k = 0; k < c.targets; ++k) {
      h.dlg.OnCommand(c.command);
    }
    EXPECT_EQ(h.Entries({control}), expected);
    // The start switched the touch output off twice (its own command, then the toggle); the
    // advances sent nothing.
    EXPECT_EQ(h.Entries({"send"}), (Log{"send 01 00 ok", "send 01 00 ok"}));

    // One more while the last target is expected starts over.
    h.log.Clear();
    h.dlg.OnCommand(c.command);
    EXPECT_EQ(h.Entries({"send"}), (Log{"send 01 00 ok"}));
    EXPECT_EQ(h.Entries({control}), (Log{control + c.prefix + "2" + total}));
  }
}

// --- Which commands start a procedure ----------------------------------------------------

TEST(DialogProcedureSteps, StartsProcedureNamesTheCommandsThatSetAProcedureRunning) {
  for (int id : {IDC_CALIBRATE, IDC_AUTO_SET_PARA, IDC_OPEN_USB, IDC_CLOSE_USB, IDC_TOUCH_OUTPUT,
                 IDC_QUIT, IDC_DISPLAY_PARA, IDC_FINE_TUNE, IDC_NINE_POINT_STEP, IDC_SHORTCUT8,
                 IDC_CLEAR_SHORTCUT, IDC_SHORTCUT4, IDC_SET_SYSTEM, IDM_ABOUT}) {
    SCOPED_TRACE(id);
    DialogHarness h;
    ASSERT_FALSE(h.dlg.ProcedureRunning());
    h.dlg.OnCommand(id);
    EXPECT_EQ(Dialog::StartsProcedure(id), h.dlg.ProcedureRunning());
  }
}

// --- Touch output --------------------------------------------------------------------------

TEST(DialogTouchOutput, TogglingTwiceSwitchesOffThenOn) {
  DialogHarness h;
  h.dlg.OnCommand(IDC_TOUCH_OUTPUT);
  EXPECT_EQ(h.st.m_touchOutputOn, 0);
  h.dlg.OnCommand(IDC_TOUCH_OUTPUT);
  EXPECT_EQ(h.st.m_touchOutputOn, 1);
  EXPECT_EQ(h.log.Lines(),
            (Log{"send 01 00 ok", "pause 100", "caption 1011 TurnOn TP", "enable 1020",
                 "send 01 01 ok", "caption 1011 TurnOff TP", "disable 1020"}));
}

TEST(DialogTouchOutput, RefusedToggleChangesNothing) {
  for (int initial : {1, 0}) {
    SCOPED_TRACE(initial);
    DialogHarness h;
    h.st.m_touchOutputOn = initial;
    h.link.refuseAll = true;
    h.dlg.OnCommand(IDC_TOUCH_OUTPUT);
    EXPECT_EQ(h.st.m_touchOutputOn, initial);
    EXPECT_EQ(h.log.Lines(), (Log{initial ? "send 01 00 refused" : "send 01 01 refused"}));
  }
}

// --- Fine tune -----------------------------------------------------------------------------

// Fills every value of all twelve captures of both sides with v.
void FillCaptures(Dialog& dlg, std::int32_t v) {
  for (ShadowList& list : DialogTestPeer::State(dlg).m_fineTune.shadowLeft) {
    list.fill(v);
  }
  for (ShadowList& list : DialogTestPeer::State(dlg).m_fineTune.shadowRight) {
    list.fill(v);
  }
}

// A new run is a fresh run: none of an earlier run's twelve captures is kept.
TEST(DialogFineTune, StartClearsEveryCaptureOfAnEarlierRun) {
  DialogHarness h;
  FillCaptures(h.dlg, 7);
  h.st.m_fineTune.points.fill(Point{7, 7});
  h.dlg.OnCommand(IDC_FINE_TUNE);

  for (std::size_t k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(h.st.m_fineTune.shadowLeft[k], ShadowList{});
    EXPECT_EQ(h.st.m_fineTune.shadowRight[k], ShadowList{});
    EXPECT_EQ(h.st.m_fineTune.points[k], Point{});
  }
  // The start's command goes out without a pause; the toggle follows after one.
  EXPECT_EQ(h.Outcome(),
            (Log{"send 01 00 ok", "fullscreen", "pause 100", "send 01 00 ok", "pause 100"}));
  EXPECT_EQ(Picture(h).fineTuneActive, 1);
  EXPECT_EQ(Picture(h).fineTuneIndex, 0);
  EXPECT_EQ(h.st.m_touchOutputOn, 0);
}

TEST(DialogFineTune, RefusedStartReturnsToTheNormalWindowInactive) {
  DialogHarness h;
  FillCaptures(h.dlg, 7);
  h.st.m_fineTune.points[0] = kUnset;
  h.link.refuseAll = true;
  h.dlg.OnCommand(IDC_FINE_TUNE);

  EXPECT_EQ(h.Outcome(),
            (Log{"send 01 00 refused", "fullscreen", "message none TP communication fail!",
                 "send 01 01 refused", "normal"}));
  EXPECT_EQ(Picture(h).fineTuneActive, 0);
  EXPECT_EQ(Picture(h).fineTuneIndex, -1);
  EXPECT_EQ(h.st.m_drawOffsetY, h.st.m_savedDrawOffsetY);
  EXPECT_GT(h.st.m_drawOffsetY, 0);
  EXPECT_EQ(h.st.m_fineTune.shadowLeft[0][0], 7);

  h.Tap(kTouch);
  EXPECT_EQ(h.st.m_fineTune.points[0], kUnset);
  EXPECT_EQ(h.st.m_targets.HoldFrames(), 0);
}

TEST(DialogFineTune, RecordingCopiesBothListsWhole) {
  DialogHarness h;
  h.dlg.OnCommand(IDC_FINE_TUNE);

  // One span on each side, and values beyond the end of the list that still get copied.
  const sim::TouchSpans spans = sim::SpansForTouches(std::span<const Point>(&kTouch, 1), h.panel);
  ShadowList left = spans.left;
  ShadowList right = spans.right;
  for (std::size_t k = 8; k < 16; ++k) {
    left[k] = static_cast<std::int32_t>(900 + k);
    right[k] = static_cast<std::int32_t>(800 + k);
  }
  for (int frame = 0; frame < 51; ++frame) {
    h.st.m_shadowLeft = left;
    h.st.m_shadowRight = right;
    DialogTestPeer::HandleTouchFrame(h.dlg);
  }
  ASSERT_EQ(Picture(h).pointTaken, 1);
  EXPECT_EQ(h.st.m_fineTune.shadowLeft[0], h.st.m_shadowLeft);
  EXPECT_EQ(h.st.m_fineTune.shadowRight[0], h.st.m_shadowRight);
  for (std::size_t k = 8; k < 16; ++k) {
    EXPECT_EQ(h.st.m_fineTune.shadowLeft[0][k], left[k]);
    EXPECT_EQ(h.st.m_fineTune.shadowRight[0][k], right[k]);
  }
  EXPECT_EQ(h.st.m_fineTune.points[0], (Point{h.st.m_touch.x1, h.st.m_touch.y1}));
  EXPECT_TRUE(Near(h.st.m_fineTune.points[0], kTouch));
  EXPECT_EQ(h.st.m_fineTune.shadowLeft[1], ShadowList{});
}

TEST(DialogFineTune, TwelfthTargetEndsTheTuneAsTheEvaluationAndThePanelDecide) {
  std::array<Point, 12> lined{};
  for (int k = 0; k < 12; ++k) {
    const int columns[] = {15, 640, 1280, 1905};
    const int rows[] = {15, 540, 1065};
    lined[static_cast<std::size_t>(k)] = PanelPoint(columns[k % 4], rows[k / 4]);
  }
  std::array<Point, 12> same{};
  same.fill(kTouch);  // no spread at any offsets: rejected

  struct Case {
    const char* name;
    std::array<Point, 12> points;
    bool refuseStore;
    Log outcome;
  };
  const Case cases[] = {
      {"accepted and stored",
       lined,
       false,
       {"send f0 02 ok", "send 01 01 ok", "normal", "pause 100",
        "message information Fine Turn Completed"}},
      {"accepted, store refused",
       lined,
       true,
       {"send f0 02 refused", "send 01 01 ok", "normal", "pause 100",
        "message error TP communication fail!"}},
      // A rejected tune, too, ends on the normal window with the touch output back on.
      {"rejected", same, false, {"send 01 01 ok", "normal", "message error Fine Turn Failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::ScratchDirectory scratch;  // the accepted tune appends to finetune.txt
    test_support::CurrentDirectory cwd(scratch.Path());
    DialogHarness h;
    if (c.refuseStore) {
      h.link.Refuse(0xF0, 0x02);
    }
    h.dlg.OnCommand(IDC_FINE_TUNE);
    for (int k = 0; k < 11; ++k) {
      h.Tap(c.points[static_cast<std::size_t>(k)]);
    }
    ASSERT_EQ(Picture(h).fineTuneIndex, 11);
    h.log.Clear();
    h.Hold(c.points[11], 51);
    EXPECT_EQ(h.Outcome(), c.outcome);
    EXPECT_EQ(Picture(h).fineTuneActive, 0);
    EXPECT_EQ(Picture(h).fineTuneIndex, 11);

    // Lifting the finger afterwards starts nothing.
    h.log.Clear();
    h.Lift(3);
    EXPECT_TRUE(h.Outcome().empty());
    EXPECT_EQ(Picture(h).fineTuneIndex, 11);
  }
}

}  // namespace
}  // namespace quorix
