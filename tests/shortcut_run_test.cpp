// The shortcut-area corner runs at the level of commands and frames: starting and skipping
// corners, recording them, and what the end of a run computes and sends.
#include <gtest/gtest.h>

#include <array>

#include "app/dialog/control_ids.h"
#include "support/dialog_harness.h"

namespace quorix {
namespace {

using test_support::DialogHarness;
using test_support::Log;
using test_support::Near;

// What the target display shows of the procedures.
PaintState Picture(const DialogHarness& h) {
  return h.dlg.SnapshotForPaint();
}

using Corners = std::array<Point, 4>;

constexpr Corners kArea1{{{1000, 500}, {2000, 500}, {2000, 1000}, {1000, 1000}}};
constexpr Corners kArea2{{{3000, 1500}, {4000, 1500}, {4000, 2500}, {3000, 2500}}};
constexpr Corners kReference{{{1, 1}, {100, 1}, {100, 2000}, {1, 2000}}};
constexpr Corners kZero{};

// Presses command `id` `times` times.
void Press(DialogHarness& h, int id, int times) {
  for (int k = 0; k < times; ++k) {
    h.dlg.OnCommand(id);
  }
}

TEST(DialogShortcutRun, CommandSkipsACornerWhichKeepsItsValue) {
  DialogHarness h;
  h.st.m_shortcut.points[1] = {77, 88};
  Press(h, IDC_SHORTCUT8, 2);
  EXPECT_EQ(h.st.m_shortcut.corner, 1);
  EXPECT_EQ(h.st.m_shortcut.points[0], (Point{0, 0}));  // nothing before any run

  // Corner 1 recorded with the finger still down, then skipped past: the lift adds nothing.
  h.Hold(kArea1[1], 51);
  ASSERT_EQ(Picture(h).pointTaken, 1);
  EXPECT_TRUE(Near(h.st.m_shortcut.points[1], kArea1[1]));
  h.dlg.OnCommand(IDC_SHORTCUT8);
  h.Lift(3);
  EXPECT_EQ(h.st.m_shortcut.corner, 2);

  h.dlg.OnCommand(IDC_SHORTCUT8);
  EXPECT_EQ(h.st.m_shortcut.corner, 3);
  EXPECT_EQ(h.st.m_shortcut.points[2], (Point{0, 0}));
  EXPECT_EQ(h.Entries({"send"}), (Log{"send 01 00 ok", "send 01 00 ok"}));  // the start only
}

TEST(DialogShortcutRun, RefusedStartRecordsNothing) {
  for (int pressesBefore : {0, 8}) {  // never run; expecting the eighth corner
    SCOPED_TRACE(pressesBefore);
    DialogHarness h;
    Press(h, IDC_SHORTCUT8, pressesBefore);
    const std::int32_t index = h.st.m_shortcut.corner;
    const auto corners = h.st.m_shortcut.points;
    h.link.refuseAll = true;
    h.log.Clear();

    h.dlg.OnCommand(IDC_SHORTCUT8);
    EXPECT_EQ(h.Outcome(), (Log{"send 01 00 refused", "message none TP communication fail!"}));
    EXPECT_EQ(h.st.m_shortcut.state,
              pressesBefore == 0 ? ShortcutState::Idle : ShortcutState::Stopped);
    EXPECT_EQ(h.st.m_shortcut.corner, index);
    h.Tap(kArea1[0]);
    EXPECT_EQ(h.st.m_shortcut.points, corners);
    EXPECT_EQ(h.st.m_targets.HoldFrames(), 0);
  }
}

TEST(DialogShortcutRun, EighthCornerComputesBothAreasAndSendsThem) {
  struct Case {
    const char* name;
    bool skipArea1;  // area 1 is set beforehand and its corners skipped with the command
    Corners area1;
    Corners area2;
    bool refuseFirstReport;
    Log outcome;
    int singularArea;  // the area whose set must keep its value, or -1
  };
  // Every end, a failed one too, switches the touch output back on.
  const Log sentBoth = {"pause 100",     "send f0 14 ok", "pause 100",
                        "send f0 15 ok", "pause 100",     "send 01 01 ok"};
  const Corners oneSpot{{kArea2[0], kArea2[0], kArea2[0], kArea2[0]}};
  const Case cases[] = {
      {"all eight corners touched", false, kArea1, kArea2, false, sentBoth, -1},
      {"area 1 at the reference rectangle", true, kReference, kArea2, false, sentBoth, -1},
      {"area 1 singular", true, kZero, kArea2, false, {"send 01 01 ok"}, 0},
      {"area 2 singular", false, kArea1, oneSpot, false, {"send 01 01 ok"}, 1},
      {"first area report refused",
       false,
       kArea1,
       kArea2,
       true,
       {"pause 100", "send f0 14 refused", "send 01 01 ok"},
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogHarness h;
    if (c.refuseFirstReport) {
      h.link.Refuse(0xF0, 0x14);
    }
    constexpr CoefficientSet kUntouched{9, 9, 9, 9, 9, 9, 9, 9};
    h.st.m_areaCoef = {kUntouched, kUntouched};
    h.dlg.OnCommand(IDC_SHORTCUT8);
    if (c.skipArea1) {
      for (std::size_t k = 0; k < 4; ++k) {
        h.st.m_shortcut.points[k] = c.area1[k];
      }
      Press(h, IDC_SHORTCUT8, 4);
    } else {
      for (const Point& p : c.area1) {
        h.Tap(p);
      }
    }
    ASSERT_EQ(h.st.m_shortcut.corner, 4);
    for (std::size_t k = 0; k < 3; ++k) {
      h.Tap(c.area2[k]);
    }
    h.log.Clear();
    h.Hold(c.area2[3], 51);

    EXPECT_EQ(h.Outcome(), c.outcome);  // and no message
    EXPECT_EQ(h.st.m_shortcut.state, ShortcutState::Stopped);
    EXPECT_EQ(h.st.m_shortcut.corner, 7);
    EXPECT_EQ(h.st.m_touchOutputOn, 1);  // switched back on
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_TRUE(Near(h.st.m_shortcut.points[4 + k], c.area2[k])) << "corner " << 4 + k;
    }
    for (std::size_t area = 0; area < 2; ++area) {
      if (static_cast<int>(area) == c.singularArea) {
        EXPECT_EQ(h.st.m_areaCoef[area], kUntouched) << "area " << area + 1;
      } else {
        EXPECT_NE(h.st.m_areaCoef[area], kUntouched) << "area " << area + 1;
      }
    }
    if (c.area1 == kReference) {
      const CoefficientSet identity{1, 0, 0, 0, 1, 0, 0, 0};
      for (std::size_t k = 0; k < identity.size(); ++k) {
        EXPECT_NEAR(h.st.m_areaCoef[0][k], identity[k], 1e-9) << "coefficient " << k;
      }
    }

    // Lifting afterwards starts nothing; the command starts a new run.
    h.log.Clear();
    h.Lift(3);
    EXPECT_TRUE(h.log.Lines().empty());
    h.dlg.OnCommand(IDC_SHORTCUT8);
    EXPECT_EQ(h.Entries({"send"}), (Log{"send 01 00 ok", "send 01 00 ok"}));
    EXPECT_EQ(h.st.m_shortcut.corner, 0);
    EXPECT_EQ(h.st.m_shortcut.state, ShortcutState::Collecting);
  }
}

TEST(DialogShortcutRun, FourCornerRunEndsAtItsFourthCornerAndStoresAreaOne) {
  DialogHarness h;
  constexpr CoefficientSet kUntouched{9, 9, 9, 9, 9, 9, 9, 9};
  h.st.m_areaCoef = {kUntouched, kUntouched};
  h.dlg.OnCommand(IDC_SHORTCUT4);
  for (std::size_t k = 0; k < 3; ++k) {
    h.Tap(kArea1[k]);
  }
  ASSERT_EQ(h.st.m_shortcut.corner, 3);
  h.log.Clear();
  h.Hold(kArea1[3], 51);

  EXPECT_EQ(h.Outcome(), (Log{"pause 100", "send f0 14 ok", "pause 100", "send 01 01 ok"}));
  EXPECT_EQ(h.st.m_shortcut.state, ShortcutState::Stopped);
  EXPECT_EQ(h.st.m_shortcut.corner, 3);
  EXPECT_NE(h.st.m_areaCoef[0], kUntouched);
  EXPECT_EQ(h.st.m_areaCoef[1], kUntouched);
  h.log.Clear();
  h.Lift(3);
  EXPECT_TRUE(h.log.Lines().empty());
}

TEST(DialogShortcutRun, FourCornerCommandLeavesAnEightCornerRunPastItsFourthCorner) {
  DialogHarness h;
  Press(h, IDC_SHORTCUT8, 6);
  ASSERT_EQ(h.st.m_shortcut.corner, 5);
  h.log.Clear();
  h.dlg.OnCommand(IDC_SHORTCUT4);
  EXPECT_TRUE(h.log.Lines().empty());
  EXPECT_EQ(h.st.m_shortcut.corner, 5);
  EXPECT_EQ(h.st.m_shortcut.state, ShortcutState::Collecting);

  // The eight-corner run goes on: a recorded corner and a lift move to the next one.
  h.Tap(kArea2[1]);
  EXPECT_EQ(h.st.m_shortcut.corner, 6);
  EXPECT_EQ(h.Entries({"caption"}), (Log{"caption 1026 Shortcut-8/8"}));
}

}  // namespace
}  // namespace quorix

namespace quorix {
namespace {

TEST(DialogShortcutRun, FourCornerCommandAfterACompletedEightCornerRunStartsAFourCornerRun) {
  DialogHarness h;
  Press(h, IDC_SHORTCUT8, 8);  // start, then skip to the eighth corner
  ASSERT_EQ(h.st.m_shortcut.corner, 7);
  h.Hold(kArea2[3], 51);  // completes the run
  ASSERT_EQ(h.st.m_shortcut.state, ShortcutState::Stopped);
  h.log.Clear();
  h.dlg.OnCommand(IDC_SHORTCUT4);
  // The completed run switched the touch output back on: the start switches it off again.
  EXPECT_EQ(h.Entries({"send", "caption 1026"}),
            (Log{"send 01 00 ok", "caption 1026 Shortcut-2/4", "send 01 00 ok"}));
  EXPECT_EQ(h.st.m_shortcut.corner, 0);
  EXPECT_EQ(h.st.m_shortcut.corners, 4);
}

}  // namespace
}  // namespace quorix

namespace quorix {
namespace {

// The picture follows the run: collecting, the corner it expects, and how the run ended; a store
// refused (the second area's too) reads as failed, and a new start forgets the outcome.
TEST(DialogShortcutRun, PictureFollowsTheCornersAndTheOutcome) {
  struct Case {
    int command;
    int corners;
    std::uint8_t refused;  // the store report refused, 0 for none
    ShortcutOutcome outcome;
  };
  const Case cases[] = {
      {IDC_SHORTCUT4, 4, 0, ShortcutOutcome::Stored},
      {IDC_SHORTCUT4, 4, 0x14, ShortcutOutcome::Failed},
      {IDC_SHORTCUT8, 8, 0, ShortcutOutcome::Stored},
      {IDC_SHORTCUT8, 8, 0x15, ShortcutOutcome::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corners * 100 + c.refused);
    DialogHarness h;
    if (c.refused != 0) {
      h.link.Refuse(0xF0, c.refused);
    }
    EXPECT_FALSE(Picture(h).shortcutCollecting);
    EXPECT_EQ(Picture(h).shortcutCorner, -1);
    h.dlg.OnCommand(c.command);
    for (int k = 0; k < c.corners; ++k) {
      const PaintState p = Picture(h);
      EXPECT_TRUE(p.shortcutCollecting);
      EXPECT_EQ(p.shortcutCorners, c.corners);
      EXPECT_EQ(p.shortcutCorner, k);
      EXPECT_EQ(p.shortcutOutcome, ShortcutOutcome::None);
      const Corners& area = k < 4 ? kArea1 : kArea2;
      h.Tap(area[static_cast<std::size_t>(k % 4)]);
    }
    EXPECT_FALSE(Picture(h).shortcutCollecting);
    EXPECT_EQ(Picture(h).shortcutOutcome, c.outcome);
    h.dlg.OnCommand(c.command);
    EXPECT_EQ(Picture(h).shortcutOutcome, ShortcutOutcome::None);
    EXPECT_EQ(Picture(h).shortcutCorner, 0);
  }
}

}  // namespace
}  // namespace quorix
