// The LED setup as a state machine, fed with events alone: its states, the corner it expects and
// what it asks the dialog to do.
#include "app/procedures/led_setup_procedure.h"

#include <gtest/gtest.h>

namespace quorix {
namespace {

TEST(LedSetupProcedure, EachCornerIsSeenBySpansOfItsOwnSensor) {
  struct Case {
    LedStep step;
    std::int32_t left;
    std::int32_t right;
    bool seen;
  };
  const Case cases[] = {
      // top corners: the far sensor sees exactly one shadow
      {LedStep::LeftTop, 0, 1, true},
      {LedStep::LeftTop, 1, 2, false},
      {LedStep::LeftTop, 3, 0, false},
      {LedStep::RightTop, 1, 0, true},
      {LedStep::RightTop, 2, 1, false},
      // bottom corners: the near sensor sees one or two
      {LedStep::LeftBottom, 2, 0, true},
      {LedStep::LeftBottom, 3, 1, false},
      {LedStep::LeftBottom, 0, 1, false},
      {LedStep::RightBottom, 0, 1, true},
      {LedStep::RightBottom, 0, 3, false},
      {LedStep::Off, 1, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LedCornerSeen(c.step, c.left, c.right), c.seen)
        << static_cast<int>(c.step) << ' ' << c.left << ' ' << c.right;
  }
}

TEST(LedSetupProcedure, ARefusedStartChangesNothing) {
  LedSetupProcedure led;
  led.outcome = LedOutcome::Stored;
  EXPECT_EQ(led.Start().action, LedAction::SendStart);
  EXPECT_EQ(led.StartAccepted(false).action, LedAction::None);
  EXPECT_FALSE(led.Running());
  EXPECT_EQ(led.step, LedStep::Off);
  EXPECT_EQ(led.outcome, LedOutcome::Stored);
  EXPECT_EQ(led.Frame(1, 1), 0) << "no setup runs: frames count for nothing";
}

// Runs a started setup through its four corners, each recorded and left.
LedEffect RunCorners(LedSetupProcedure& led) {
  const NearCornerShadow leftTop{true, 256, 312};
  const NearCornerShadow rightTop{true, 243, 299};
  LedEffect last;
  for (LedStep corner :
       {LedStep::LeftTop, LedStep::LeftBottom, LedStep::RightBottom, LedStep::RightTop}) {
    EXPECT_EQ(led.step, corner);
    const bool top = corner == LedStep::LeftTop || corner == LedStep::RightTop;
    const LedEffect record = led.FingerStep(
        top && corner == LedStep::RightTop ? TargetRun::Step::Done : TargetRun::Step::Recorded);
    EXPECT_EQ(record, (LedEffect{LedAction::RecordCorner, corner}));
    last = led.Corner(corner == LedStep::LeftTop ? leftTop : rightTop);
    if (corner != LedStep::RightTop) {
      EXPECT_EQ(last.action, LedAction::Repaint);
      led.FingerStep(TargetRun::Step::Advance);
    }
  }
  EXPECT_EQ(led.leftTopNear, leftTop);
  EXPECT_EQ(led.rightTopNear, rightTop);
  return last;
}

TEST(LedSetupProcedure, BuildsTheReferencesThenCollectsTheFourCornersAndEndsAsThePanelAnswers) {
  struct Case {
    bool fits;
    bool stored;
    LedOutcome outcome;
  };
  for (const Case& c :
       {Case{true, true, LedOutcome::Stored}, Case{true, false, LedOutcome::Refused},
        Case{false, false, LedOutcome::Failed}}) {
    LedSetupProcedure led;
    led.outcome = LedOutcome::Failed;
    EXPECT_EQ(led.StartAccepted(true).action, LedAction::Started);
    EXPECT_EQ(led.state, LedSetupState::BuildingReference);
    EXPECT_EQ(led.step, LedStep::LeftTop);
    EXPECT_EQ(led.outcome, LedOutcome::None);
    // The first published frame ends the build; the corner seen counts as one touch, a sensor
    // that sees nothing as the finger lifted, anything else as two.
    EXPECT_EQ(led.Frame(3, 1), 1);
    EXPECT_EQ(led.state, LedSetupState::Corners);
    EXPECT_TRUE(led.CornerSeen());
    EXPECT_EQ(led.Frame(1, 0), 0);
    EXPECT_EQ(led.Frame(1, 2), 2);
    EXPECT_FALSE(led.CornerSeen());

    EXPECT_EQ(RunCorners(led).action, LedAction::Finish);
    EXPECT_TRUE(led.Running()) << "still running until the check and the stores end it";
    LedEffect end = led.Checked(c.fits);
    if (c.fits) {
      EXPECT_EQ(end.action, LedAction::Store);
      end = led.StoreResult(c.stored);
    }
    EXPECT_EQ(end, (LedEffect{LedAction::Ended, LedStep::Off, c.outcome}));
    EXPECT_FALSE(led.Running());
    EXPECT_EQ(led.step, LedStep::Off);
    EXPECT_EQ(led.outcome, c.outcome);
  }
}

TEST(LedSetupProcedure, ACancelEndsItInAnyStateAndLaterFramesDoNothing) {
  for (int framesBefore : {0, 1}) {
    LedSetupProcedure led;
    led.StartAccepted(true);
    for (int k = 0; k < framesBefore; ++k) {
      led.Frame(0, 1);
    }
    led.Cancel();
    EXPECT_FALSE(led.Running());
    EXPECT_EQ(led.step, LedStep::Off);
    EXPECT_EQ(led.outcome, LedOutcome::None);
    EXPECT_EQ(led.Frame(0, 1), 0);
    EXPECT_EQ(led.FingerStep(TargetRun::Step::Done).action, LedAction::None);
    EXPECT_FALSE(led.Running());
  }
}

}  // namespace
}  // namespace quorix
