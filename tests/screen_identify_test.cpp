/*
 * Runs ScreenIdentify through scripted inputs and checks its answer after each one. A row of the
 * table is a short story of steps: Apply turns each step into one call, and the test compares the
 * returned action, then the screen showing the prompt and the screen picked. The steps of a row
 * share one object, so what a step expects depends on the steps before it. Times are handed in as
 * plain numbers, so nothing here waits for a clock. A separate test covers the time the prompt has
 * left.
 */
#include "screen/screen_identify.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quorix {
namespace {

enum class Feed { Start, Tick, Touch, Escape, Screens };

// One input and what must follow it: the action, then the screen that shows the prompt and the
// screen picked (-1 for none).
struct Step {
  // Decides how Apply reads a and b. Tick ignores a and Escape ignores both, so the rows put 0
  // there.
  Feed feed;
  std::int64_t a;  // Start, Screens: screens; Touch: frame
  std::int64_t b;  // Start, Tick, Screens: time in ms; Touch: touches in the frame
  IdentifyAction action;
  int showing;
  int picked;
};

struct Case {
  std::string name;
  std::vector<Step> steps;
};

constexpr auto kNone = IdentifyAction::None;
constexpr auto kShow = IdentifyAction::ShowPrompt;
constexpr auto kPick = IdentifyAction::Pick;
constexpr auto kGiveUp = IdentifyAction::GiveUp;
// With a start at 1000, a tick at 1000 + T - 1 still changes nothing, and the tick at 1000 + T
// moves the prompt on.
constexpr std::int64_t T = IDENTIFY_SHOW_MS;

IdentifyAction Apply(ScreenIdentify& identify, const Step& s) {
  switch (s.feed) {
    case Feed::Start:
      // The panel has handled frame 5 before the search starts.
      return identify.Start(static_cast<int>(s.a), s.b, 5);
    case Feed::Tick:
      return identify.Tick(s.b);
    case Feed::Touch:
      return identify.Touches(static_cast<std::uint64_t>(s.a), static_cast<std::int32_t>(s.b));
    case Feed::Escape:
      return identify.Escape();
    case Feed::Screens:
      return identify.ScreensChanged(static_cast<int>(s.a), s.b);
  }
  // Each enumerator returns inside the switch, so only a value outside the enum gets here.
  return kNone;
}

// A late tick must not catch up: five periods late with 3 screens, counting whole periods would
// give screen 5 % 3 = 2, yet the row expects screen 1. A change of screens restarts the time as
// well, so after a change at T + 10 the next move comes at 2 * T + 10.
TEST(ScreenIdentify, FollowsItsTable) {
  const std::vector<Case> cases = {
      {"a touch on the first screen picks it at once",
       {{Feed::Start, 2, 0, kShow, 0, -1}, {Feed::Touch, 6, 1, kPick, -1, 0}}},
      {"the prompt moves on after its time, and a touch picks the screen that shows it",
       {{Feed::Start, 2, 1000, kShow, 0, -1},
        {Feed::Tick, 0, 1000 + T - 1, kNone, 0, -1},
        {Feed::Tick, 0, 1000 + T, kShow, 1, -1},
        {Feed::Touch, 6, 2, kPick, -1, 1}}},
      {"after the last screen the first shows it again",
       {{Feed::Start, 3, 0, kShow, 0, -1},
        {Feed::Tick, 0, T, kShow, 1, -1},
        {Feed::Tick, 0, 2 * T, kShow, 2, -1},
        {Feed::Tick, 0, 3 * T, kShow, 0, -1}}},
      {"a late tick moves on by one screen only",
       {{Feed::Start, 3, 0, kShow, 0, -1}, {Feed::Tick, 0, 5 * T, kShow, 1, -1}}},
      {"a frame without touches, or one handled before the start, picks nothing",
       {{Feed::Start, 2, 0, kShow, 0, -1},
        {Feed::Touch, 5, 1, kNone, 0, -1},
        {Feed::Touch, 6, 0, kNone, 0, -1},
        {Feed::Touch, 6, 1, kNone, 0, -1},
        {Feed::Touch, 7, 1, kPick, -1, 0}}},
      {"Esc gives up; later touches and ticks change nothing",
       {{Feed::Start, 2, 0, kShow, 0, -1},
        {Feed::Escape, 0, 0, kGiveUp, -1, -1},
        {Feed::Touch, 6, 1, kNone, -1, -1},
        {Feed::Tick, 0, T, kNone, -1, -1}}},
      {"after a pick nothing moves the choice",
       {{Feed::Start, 2, 0, kShow, 0, -1},
        {Feed::Touch, 6, 1, kPick, -1, 0},
        {Feed::Tick, 0, T, kNone, -1, 0},
        {Feed::Escape, 0, 0, kNone, -1, 0},
        {Feed::Screens, 1, T, kNone, -1, 0}}},
      {"a change of screens starts again with the first",
       {{Feed::Start, 3, 0, kShow, 0, -1},
        {Feed::Tick, 0, T, kShow, 1, -1},
        {Feed::Screens, 2, T + 10, kShow, 0, -1},
        {Feed::Tick, 0, 2 * T + 10, kShow, 1, -1}}},
      {"no screen left: it gives up",
       {{Feed::Start, 2, 0, kShow, 0, -1}, {Feed::Screens, 0, 10, kGiveUp, -1, -1}}},
      {"nothing happens before the start",
       {{Feed::Tick, 0, T, kNone, -1, -1},
        {Feed::Touch, 6, 1, kNone, -1, -1},
        {Feed::Escape, 0, 0, kNone, -1, -1}}},
  };
  for (const Case& c : cases) {
    ScreenIdentify identify;
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
      const Step& s = c.steps[k];
      // Steps are counted from 0, so "step 2" in a failure is the third step of the row.
      SCOPED_TRACE(c.name + ", step " + std::to_string(k));
      EXPECT_EQ(Apply(identify, s), s.action);
      EXPECT_EQ(identify.Showing(), s.showing);
      EXPECT_EQ(identify.Picked(), s.picked);
    }
  }
}

TEST(ScreenIdentify, SaysHowLongThePromptStays) {
  ScreenIdentify identify;
  EXPECT_EQ(identify.MsLeft(0), 0);
  identify.Start(2, 100, 0);
  EXPECT_EQ(identify.MsLeft(100), T);
  EXPECT_EQ(identify.MsLeft(100 + T - 40), 40);
  // Plain subtraction would give -40 here; the time left stops at 0.
  EXPECT_EQ(identify.MsLeft(100 + T + 40), 0);
}

}  // namespace
}  // namespace quorix
