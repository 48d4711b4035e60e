// The finger on the targets of a procedure, fed frame by frame: when a target is recorded, when
// the procedure moves on, when it is done.
#include "calibration/target_run.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace quorix {
namespace {

// `count` frames with `touches` touches each.
struct Frames {
  int touches;
  int count;
};

const char* Name(TargetRun::Step step) {
  switch (step) {
    case TargetRun::Step::Recorded:
      return "recorded";
    case TargetRun::Step::Done:
      return "done";
    case TargetRun::Step::Advance:
      return "advance";
    case TargetRun::Step::None:
      break;
  }
  return "none";
}

// Feeds the frames to a run of `targets` targets that moves to its next target on every advance,
// as a procedure does. Returns each step but None with the number of its frame, counting from 1
// ("recorded@51 advance@52"), and then the target the run ends at.
std::string Feed(TargetRun& run, int targets, std::initializer_list<Frames> frames) {
  std::string steps;
  int target = 0;
  int frame = 0;
  for (const Frames& f : frames) {
    for (int k = 0; k < f.count; ++k) {
      ++frame;
      const TargetRun::Step step = run.Frame(f.touches, target == targets - 1);
      if (step == TargetRun::Step::None) {
        continue;
      }
      steps += std::string(Name(step)) + "@" + std::to_string(frame) + " ";
      if (step == TargetRun::Step::Advance) {
        ++target;
      }
    }
  }
  return steps + "at " + std::to_string(target);
}

TEST(TargetRunTest, FrameSequences) {
  struct Case {
    const char* name;
    int targets;
    std::initializer_list<Frames> frames;
    const char* steps;
    int holdFrames;  // at the end
    bool recorded;   // at the end
  };
  const Case cases[] = {
      {"50 frames are not enough", 9, {{1, 50}}, "at 0", 50, false},
      {"the 51st frame records", 9, {{1, 51}}, "recorded@51 at 0", 0, true},
      {"30, lift, 21 add up", 9, {{1, 30}, {0, 3}, {1, 21}}, "recorded@54 at 0", 0, true},
      {"30, lift, 20 are one short", 9, {{1, 30}, {0, 3}, {1, 20}}, "at 0", 50, false},
      {"two touches neither count nor reset", 9, {{1, 30}, {2, 60}, {1, 20}}, "at 0", 50, false},
      {"a lift after the recording moves on once",
       9,
       {{1, 51}, {0, 3}},
       "recorded@51 advance@52 at 1",
       0,
       false},
      {"a second finger after the recording is no lift",
       9,
       {{1, 51}, {2, 10}, {0, 1}},
       "recorded@51 advance@62 at 1",
       0,
       false},
      {"a finger left down is recorded again every 51 frames",
       9,
       {{1, 160}},
       "recorded@51 recorded@102 recorded@153 at 0",
       7,
       true},
      {"targets tapped in turn, the last one is done with the finger down",
       3,
       {{1, 51}, {0, 1}, {1, 51}, {0, 1}, {1, 51}},
       "recorded@51 advance@52 recorded@103 advance@104 done@155 at 2",
       0,
       true},
      {"after the last target a lift moves nothing", 1, {{1, 51}, {0, 5}}, "done@51 at 0", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TargetRun run;
    EXPECT_EQ(Feed(run, c.targets, c.frames), c.steps);
    EXPECT_EQ(run.HoldFrames(), c.holdFrames);
    EXPECT_EQ(run.Recorded(), c.recorded);
  }
}

TEST(TargetRunTest, ReleaseForgetsTheCountAndTheRecording) {
  TargetRun counted;
  Feed(counted, 9, {{1, 30}});
  counted.Release();
  EXPECT_EQ(counted, TargetRun{});
  EXPECT_EQ(Feed(counted, 9, {{1, 51}}), "recorded@51 at 0");

  // A recorded target released by a step of its own: the lift that follows moves nothing.
  counted.Release();
  EXPECT_EQ(Feed(counted, 9, {{0, 3}}), "at 0");
}

}  // namespace
}  // namespace quorix

TEST(TargetRunTest, StepCommandsMoveOnToTheLastTargetThenStartAfresh) {
  struct Case {
    std::int32_t target;
    std::int32_t last;
    quorix::StepMove move;
  };
  const Case cases[] = {
      {-1, 8, quorix::StepMove::Restart},  {0, 8, quorix::StepMove::Next},
      {6, 8, quorix::StepMove::Next},      {7, 8, quorix::StepMove::Last},
      {8, 8, quorix::StepMove::Restart},   {9, 8, quorix::StepMove::None},
      {-2, 8, quorix::StepMove::None},     {-1, 11, quorix::StepMove::Restart},
      {9, 11, quorix::StepMove::Next},     {10, 11, quorix::StepMove::Last},
      {11, 11, quorix::StepMove::Restart},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quorix::MoveOfStep(c.target, c.last), c.move) << c.target << " of 0.." << c.last;
  }
}
