// The nine-point run's state machine on its own: the events the dialog feeds it and the effects it
// asks for. tests/dialog_procedures_test.cpp, tests/led_procedure_test.cpp and the golden
// transcripts check the dialog applying them.
#include "app/procedures/nine_point_procedure.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quorix {

// For a failed check: the effect's fields as numbers.
void PrintTo(const NinePointEffect& e, std::ostream* out) {
  *out << "{action " << static_cast<int>(e.action) << ", text " << static_cast<int>(e.text)
       << ", number " << e.number << ", record " << static_cast<int>(e.record) << ", result "
       << static_cast<int>(e.result) << '}';
}

namespace {

// Each value stands for one call on the run with fixed arguments, which lets the table below list
// calls as plain data. Feed does the translation.
enum class Event {
  Step,       // command 1025, or the finger's advance
  SystemSet,  // an accepted Set System steps the run
  Accepted,
  Refused,
  Complete,
  Solved,
  Unsolved,
  StoredWin7,
  StoredXp,
  StoreFailed,
  Interrupt,
  LedSetupEnded,
  Cancel,
  TakenOver,
};

// Makes the call an event stands for and returns its effect. Calls that return nothing leave the
// switch and yield an empty effect, equal to kNothing, so table rows can treat both kinds alike.
NinePointEffect Feed(NinePointProcedure& run, Event e) {
  static constexpr std::array<Point, NINE_POINTS> kScreenTargets{};
  switch (e) {
    case Event::Step:
      return run.Step();
    // Differs from Step only in the record argument. It shows in the effect when the step sends a
    // start; within a run the step gives an ordinary caption.
    case Event::SystemSet:
      return run.Step(NinePointRecord::Started);
    case Event::Accepted:
      return run.StartAccepted(true);
    case Event::Refused:
      return run.StartAccepted(false);
    case Event::Complete:
      return run.Complete(kScreenTargets, ScreenSize{1920, 1080});
    case Event::Solved:
      return run.Solved(true);
    case Event::Unsolved:
      return run.Solved(false);
    case Event::StoredWin7:
      return run.StoreResult(true, true);
    case Event::StoredXp:
      return run.StoreResult(true, false);
    case Event::StoreFailed:
      // The second argument still names a system here, yet the table expects the communication
      // failure text: a failed store outweighs the system flag.
      return run.StoreResult(false, true);
    case Event::Interrupt:
      run.Interrupt();
      break;
    case Event::LedSetupEnded:
      run.LedSetupEnded();
      break;
    case Event::Cancel:
      run.Cancel();
      break;
    case Event::TakenOver:
      run.TakenOver();
      break;
  }
  return {};
}

constexpr NinePointEffect kNothing{};
constexpr NinePointEffect kRefused{NinePointAction::StartRefused};
constexpr NinePointEffect kSolve{NinePointAction::Solve};
constexpr NinePointEffect kStore{NinePointAction::Store};
// An accepted start expects target 0 while its text already speaks of the second one, because
// captions run one ahead of the target being touched.
constexpr NinePointEffect kStarted{NinePointAction::Started, TextId::NinePointSecond};

// The record travels with the start request, so the table can tell a start that also begins the
// record from one whose record Set System has already begun.
constexpr NinePointEffect SendStart(NinePointRecord record) {
  NinePointEffect effect{NinePointAction::SendStart};
  effect.record = record;
  return effect;
}
// The number stays 0 for texts that carry none, such as NinePointStart at the last target.
constexpr NinePointEffect Caption(TextId text, int number = 0) {
  return {NinePointAction::Caption, text, number};
}
constexpr NinePointEffect Ended(TextId text, NinePointResult result) {
  NinePointEffect effect{NinePointAction::Ended, text};
  effect.result = result;
  return effect;
}

constexpr auto kIdle = NinePointState::Idle;
constexpr auto kCollecting = NinePointState::Collecting;
constexpr auto kInterrupted = NinePointState::Interrupted;
constexpr auto kFinished = NinePointState::Finished;

// One event and what must follow it.
struct Row {
  Event event;
  NinePointEffect effect;
  NinePointState state;
  // Counted from zero, with -1 when no target is expected. Sending a start does not reset it:
  // after a finished run it stays 8 until the start is accepted (0) or refused (-1).
  int target;
};

struct Case {
  std::string name;
  // Brings the run to the situation the case is about. A mistake on the way is not reported here
  // but shows up in the checked steps.
  std::vector<Event> before;  // fed first, unchecked
  std::vector<Row> steps;
};

// An accepted start and commands up to `target`.
std::vector<Event> RunAt(int target) {
  // The accepted start already expects target 0, so `target` further steps reach the wanted one:
  // RunAt(2) is Step, Accepted, Step, Step. Keep `target` within 0 to 8, since one more step at 8
  // asks for a new start.
  std::vector<Event> events{Event::Step, Event::Accepted};
  events.insert(events.end(), static_cast<std::size_t>(target), Event::Step);
  return events;
}

// A run whose ninth target was recorded and whose sets were stored.
std::vector<Event> FinishedRun() {
  // The run ends in Finished with target 8 still set, which the cases about refused starts and LED
  // setups build on.
  std::vector<Event> events = RunAt(8);
  events.insert(events.end(), {Event::Complete, Event::Solved, Event::StoredXp});
  return events;
}

TEST(NinePointProcedure, FollowsItsTable) {
  using enum Event;
  using enum TextId;
  using enum NinePointRecord;
  // Caption numbers count from one and name the target after the expected one, so they are the
  // zero-based target plus 2: a step from 6 to 7 shows 9, a step from 0 to 1 shows 3. At target 8
  // nothing follows, and the caption offers the start instead.
  const std::vector<Case> cases = {
      {"the command starts the record with the start; accepted, the first target is expected",
       {},
       {{Step, SendStart(Start), kCollecting, -1}, {Accepted, kStarted, kCollecting, 0}}},
      {"Set System has started the record: its start does not start a second one",
       {},
       {{SystemSet, SendStart(Started), kCollecting, -1}, {Accepted, kStarted, kCollecting, 0}}},
      {"a refused start leaves the run idle",
       {},
       {{Step, SendStart(Start), kCollecting, -1}, {Refused, kRefused, kIdle, -1}}},
      {"a refused start after a finished run forgets its target too",
       FinishedRun(),
       {{Step, SendStart(Start), kCollecting, 8}, {Refused, kRefused, kIdle, -1}}},
      {"each command expects the next target and names the one after it; at the last it starts "
       "over",
       RunAt(6),
       {{Step, Caption(NinePointStep, 9), kCollecting, 7},
        {Step, Caption(NinePointStart), kCollecting, 8},
        {Step, SendStart(Start), kCollecting, 8},
        {Accepted, kStarted, kCollecting, 0},
        {Step, Caption(NinePointStep, 3), kCollecting, 1}}},
      {"Set System within a run steps it like the command",
       RunAt(2),
       {{SystemSet, Caption(NinePointStep, 5), kCollecting, 3}}},
      {"the ninth target: solved, stored, and the success text of the system set",
       RunAt(8),
       {{Complete, kSolve, kFinished, 8},
        {Solved, kStore, kFinished, 8},
        {StoredWin7, Ended(CalDoneWin7, NinePointResult::Stored), kFinished, 8}}},
      {"a refused store says the communication failed",
       RunAt(8),
       {{Complete, kSolve, kFinished, 8},
        {Solved, kStore, kFinished, 8},
        {StoreFailed, Ended(CommFail, NinePointResult::StoreFailed), kFinished, 8}}},
      {"sets that cannot be solved fail the run with nothing stored",
       RunAt(8),
       {{Complete, kSolve, kFinished, 8},
        {Unsolved, Ended(CalFailed, NinePointResult::Unsolved), kFinished, 8}}},
      {"an LED setup interrupts a running run; after it the step starts the run over with its "
       "record",
       RunAt(4),
       {{Interrupt, kNothing, kInterrupted, -1},
        {LedSetupEnded, kNothing, kInterrupted, -1},
        {Step, SendStart(Start), kCollecting, -1},
        {Accepted, kStarted, kCollecting, 0}}},
      {"an LED setup beside a run that does not run interrupts nothing",
       FinishedRun(),
       {{Interrupt, kNothing, kIdle, -1}, {LedSetupEnded, kNothing, kIdle, -1}}},
      {"the end of an LED setup makes a finished run idle",
       FinishedRun(),
       {{LedSetupEnded, kNothing, kIdle, -1}}},
      {"a cancel ends an interrupted run",
       RunAt(3),
       {{Interrupt, kNothing, kInterrupted, -1}, {Cancel, kNothing, kIdle, -1}}},
      {"another procedure's step forgets the run",
       RunAt(5),
       {{TakenOver, kNothing, kIdle, -1}, {Step, SendStart(Start), kCollecting, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new run for each case, so no state leaks from one row of the table into the next.
    NinePointProcedure run;
    for (Event e : c.before) {
      Feed(run, e);
    }
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
      SCOPED_TRACE(k);
      const Row& s = c.steps[k];
      // The event is fed exactly once, and before the view is read, because the state and target
      // below are those left by this event.
      EXPECT_EQ(Feed(run, s.event), s.effect);
      EXPECT_EQ(run.View().state, s.state);
      EXPECT_EQ(run.View().target, s.target);
      // Running covers an interrupted run as well as a collecting one. Finished does not count,
      // which is why an interrupt after the ninth target leaves the run idle instead of
      // interrupted.
      EXPECT_EQ(run.Running(), s.state == kCollecting || s.state == kInterrupted);
    }
  }
}

TEST(NinePointProcedure, RecordsEachTouchAtTheTargetExpected) {
  NinePointProcedure run;
  run.Target({5, 5});  // before any start: nowhere
  run.Step();
  run.Target({6, 6});  // the start not yet answered
  run.StartAccepted(true);
  // Recording a touch does not move the run on; only Step does. Were it otherwise, the two steps
  // below would lead to target 3 and (30, 40) would land there.
  run.Target({10, 20});
  run.Step();
  run.Step();  // target 1 skipped
  run.Target({30, 40});
  // The skipped target keeps (0, 0), as do the six after the third. Neither (5, 5) nor (6, 6)
  // appears, because no target was expected when they arrived.
  EXPECT_EQ(run.View().measured, (std::array<Point, NINE_POINTS>{{{10, 20}, {0, 0}, {30, 40}}}));
}

}  // namespace
}  // namespace quorix
