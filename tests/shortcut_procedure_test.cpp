// The shortcut run's state machine on its own: the events the dialog feeds it and the effects it
// asks for. tests/shortcut_run_test.cpp and the golden transcripts check the dialog applying them.
#include "app/procedures/shortcut_procedure.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quorix {

// For a failed check: the effect's fields as numbers.
void PrintTo(const ShortcutEffect& e, std::ostream* out) {
  *out << "{action " << static_cast<int>(e.action) << ", text " << static_cast<int>(e.text)
       << ", number " << e.number << ", areas " << e.areas << '}';
}

namespace {

// Step8 and Step4 stand for the two commands. Accepted and Refused answer a SendStart effect,
// Stored and Failed answer a StoreAreas effect, and Complete reports that the last corner was
// recorded.
enum class Event { Step8, Step4, Accepted, Refused, Complete, Stored, Failed, Cancel, TakenOver };

// Cancel and TakenOver ask nothing of the dialog, so they fall through to an empty effect that
// compares equal to kNothing.
ShortcutEffect Feed(ShortcutProcedure& run, Event e) {
  switch (e) {
    case Event::Step8:
      return run.Step(8);
    case Event::Step4:
      return run.Step(4);
    case Event::Accepted:
      return run.StartAccepted(true);
    case Event::Refused:
      return run.StartAccepted(false);
    case Event::Complete:
      return run.Complete();
    case Event::Stored:
      return run.StoreResult(true);
    case Event::Failed:
      return run.StoreResult(false);
    case Event::Cancel:
      run.Cancel();
      break;
    case Event::TakenOver:
      run.TakenOver();
      break;
  }
  return {};
}

constexpr ShortcutEffect kNothing{};
constexpr ShortcutEffect kSendStart{ShortcutAction::SendStart};
constexpr ShortcutEffect kRefused{ShortcutAction::StartRefused};
constexpr ShortcutEffect kEnded{ShortcutAction::Ended};

// The number stays 0 for the texts that name the first corner, which is what the caption shows
// once the last corner is expected.
constexpr ShortcutEffect Caption(TextId text, int number = 0) {
  return {ShortcutAction::Caption, text, number};
}
constexpr ShortcutEffect Started(TextId text) {
  return {ShortcutAction::Started, text};
}
// Here areas is how many areas to store, 1 after four corners and 2 after eight; the remaining
// fields keep their defaults.
constexpr ShortcutEffect Store(int areas) {
  ShortcutEffect effect{ShortcutAction::StoreAreas};
  effect.areas = areas;
  return effect;
}

constexpr auto kIdle = ShortcutState::Idle;
constexpr auto kCollecting = ShortcutState::Collecting;
constexpr auto kStopped = ShortcutState::Stopped;
constexpr auto kNone = ShortcutOutcome::None;

// One event and what must follow it.
struct Step {
  Event event;
  ShortcutEffect effect;
  ShortcutState state;
  // Zero-based index of the corner expected next, or -1 before a start is accepted and after a
  // cancel or takeover. A step caption is two ahead of it, since it names the following corner
  // counted from one: at index 1 it says 3.
  int corner;
  int corners;
  // A row that leaves this out still checks that the outcome is None.
  ShortcutOutcome outcome = kNone;
};

struct Case {
  std::string name;
  std::vector<Event> before;  // fed first, unchecked
  std::vector<Step> steps;
};

// An accepted eight-corner start and commands up to `corner`.
std::vector<Event> EightCornerRunAt(int corner) {
  // These two events put the run at corner 0, and each further Step8 moves it on by one. The
  // argument must lie in 0 .. 7, because one more Step8 at corner 7 asks for a new start instead
  // of advancing.
  std::vector<Event> events{Event::Step8, Event::Accepted};
  events.insert(events.end(), static_cast<std::size_t>(corner), Event::Step8);
  return events;
}

// An eight-corner run whose last corner was recorded and whose areas were stored.
std::vector<Event> CompletedEightCornerRun() {
  // Corner 7 is the last one, where Complete belongs. Stored has to follow it, because it answers
  // the store that Complete asks for and sets the outcome.
  std::vector<Event> events = EightCornerRunAt(7);
  events.insert(events.end(), {Event::Complete, Event::Stored});
  return events;
}

// A start has two halves. The command moves the state to Collecting and sets the corner total at
// once, but the corner index changes only when the start is accepted. A refusal therefore leaves
// the old index in place, and the state falls back to Idle if that index is -1 and to Stopped if a
// run had got further.
TEST(ShortcutProcedure, FollowsItsTable) {
  using enum Event;
  using enum TextId;
  // Step4 during an eight-corner run depends on the index: at 3 and at 7 it asks for a four-corner
  // start, while at 4, 5 and 6 it changes nothing. The new total of 4 survives a refusal, as the
  // rows ending in 7, 4 show.
  const std::vector<Case> cases = {
      {"the first command sends the start; accepted, the first corner is expected",
       {},
       {{Step8, kSendStart, kCollecting, -1, 8},
        {Accepted, Started(Shortcut8Second), kCollecting, 0, 8}}},
      {"a refused first start leaves the run idle",
       {},
       {{Step8, kSendStart, kCollecting, -1, 8}, {Refused, kRefused, kIdle, -1, 8}}},
      {"each command expects the next corner and names the one after it; at the last it starts "
       "over",
       EightCornerRunAt(0),
       {{Step8, Caption(Shortcut8Step, 3), kCollecting, 1, 8},
        {Step8, Caption(Shortcut8Step, 4), kCollecting, 2, 8},
        {Step8, Caption(Shortcut8Step, 5), kCollecting, 3, 8},
        {Step8, Caption(Shortcut8Step, 6), kCollecting, 4, 8},
        {Step8, Caption(Shortcut8Step, 7), kCollecting, 5, 8},
        {Step8, Caption(Shortcut8Step, 8), kCollecting, 6, 8},
        {Step8, Caption(Shortcut8First), kCollecting, 7, 8},
        {Step8, kSendStart, kCollecting, 7, 8},
        {Accepted, Started(Shortcut8Second), kCollecting, 0, 8}}},
      {"the four-corner run stores area 1 alone",
       {},
       {{Step4, kSendStart, kCollecting, -1, 4},
        {Accepted, Started(Shortcut4Second), kCollecting, 0, 4},
        {Step4, Caption(Shortcut4Step, 3), kCollecting, 1, 4},
        {Step4, Caption(Shortcut4Step, 4), kCollecting, 2, 4},
        {Step4, Caption(Shortcut4First), kCollecting, 3, 4},
        {Complete, Store(1), kStopped, 3, 4},
        {Stored, kEnded, kStopped, 3, 4, ShortcutOutcome::Stored}}},
      {"the eight-corner run stores both areas; a refused store is a failure",
       EightCornerRunAt(7),
       {{Complete, Store(2), kStopped, 7, 8},
        {Failed, kEnded, kStopped, 7, 8, ShortcutOutcome::Failed}}},
      {"command 1028 leaves an eight-corner run at its fifth to seventh corner",
       EightCornerRunAt(4),
       {{Step4, kNothing, kCollecting, 4, 8},
        {Step8, Caption(Shortcut8Step, 7), kCollecting, 5, 8},
        {Step4, kNothing, kCollecting, 5, 8},
        {Step8, Caption(Shortcut8Step, 8), kCollecting, 6, 8},
        {Step4, kNothing, kCollecting, 6, 8},
        {Step8, Caption(Shortcut8First), kCollecting, 7, 8},
        {Step4, kSendStart, kCollecting, 7, 4},
        {Accepted, Started(Shortcut4Second), kCollecting, 0, 4}}},
      {"command 1028 at an eight-corner run's fourth corner starts a four-corner run",
       EightCornerRunAt(3),
       {{Step4, kSendStart, kCollecting, 3, 4},
        {Accepted, Started(Shortcut4Second), kCollecting, 0, 4}}},
      {"a completed run starts over on either command; refused, it keeps its corner",
       CompletedEightCornerRun(),
       {{Step8, kSendStart, kCollecting, 7, 8},
        {Refused, kRefused, kStopped, 7, 8},
        {Step4, kSendStart, kCollecting, 7, 4},
        {Refused, kRefused, kStopped, 7, 4},
        {Step4, kSendStart, kCollecting, 7, 4},
        {Accepted, Started(Shortcut4Second), kCollecting, 0, 4}}},
      {"a cancel ends the run where it is; the next command sends the start",
       EightCornerRunAt(2),
       {{Cancel, kNothing, kIdle, -1, 8}, {Step8, kSendStart, kCollecting, -1, 8}}},
      {"another procedure's step forgets the run and its outcome",
       CompletedEightCornerRun(),
       {{TakenOver, kNothing, kIdle, -1, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh run for each case, so no corner, total or outcome carries over from the case before.
    ShortcutProcedure run;
    for (Event e : c.before) {
      Feed(run, e);
    }
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
      // Adds the row index to a failure message, since one case can hold many rows with the same
      // event.
      SCOPED_TRACE(k);
      const Step& s = c.steps[k];
      // Feeding the event changes the run, so it happens once per row and before the View checks,
      // which describe the state after it.
      EXPECT_EQ(Feed(run, s.event), s.effect);
      EXPECT_EQ(run.View().state, s.state);
      EXPECT_EQ(run.View().corner, s.corner);
      EXPECT_EQ(run.View().corners, s.corners);
      EXPECT_EQ(run.View().outcome, s.outcome);
    }
  }
}

TEST(ShortcutProcedure, RecordsEachCornerAtTheCornerExpected) {
  ShortcutProcedure run;
  run.Corner({5, 5});  // before any start: nowhere
  run.Step(8);
  // The state is already Collecting at this point but the index is still -1, so being in that
  // state is not enough to record a point.
  run.Corner({6, 6});  // the start not yet answered
  run.StartAccepted(true);
  run.Corner({10, 20});
  // Recording a corner does not advance the index; only a command does. Two of them take it from 0
  // to 2, so the next point lands in slot 2.
  run.Step(8);
  run.Step(8);  // corner 1 skipped
  run.Corner({30, 40});
  // Slots without an initialiser are {0, 0}, so this also checks that {5, 5} and {6, 6} were
  // stored nowhere and that the skipped corner kept its initial value.
  EXPECT_EQ(run.View().points, (std::array<Point, 8>{{{10, 20}, {0, 0}, {30, 40}}}));
}

}  // namespace
}  // namespace quorix
