// The fine tune's state machine on its own: the events the dialog feeds it and the effects it asks
// for. tests/dialog_procedures_test.cpp and the golden transcripts check the dialog applying them.
#include "app/procedures/fine_tune_procedure.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quorix {

// For a failed check: the effect's fields as numbers.
void PrintTo(const FineTuneEffect& e, std::ostream* out) {
  *out << "{action " << static_cast<int>(e.action) << ", text " << static_cast<int>(e.text)
       << ", number " << e.number << ", result " << static_cast<int>(e.result) << '}';
}

namespace {

// Accepted and Refused are the two answers to a start that was sent. Rejected, Stored and
// StoreRefused are the three results of an evaluation.
enum class Event {
  Step,
  Accepted,
  Refused,
  Record,
  Complete,
  Rejected,
  Stored,
  StoreRefused,
  Cancel,
  TakenOver,
};

// What a recording at target k is fed: a touch and span lists of its own.
Point TouchAt(std::size_t k) {
  // Target 3 gives (103, 203), so a touch stored under the wrong target does not compare equal.
  return {static_cast<std::int32_t>(100 + k), static_cast<std::int32_t>(200 + k)};
}
// The whole list gets one value: target 3 gives 31 for side 1 (left) and 32 for side 2 (right), so
// swapped sides show. Target 0 gives 1 and 2, so a zeroed list is not taken for its recording.
ShadowList Spans(std::size_t k, std::int32_t side) {
  ShadowList list{};
  list.fill(static_cast<std::int32_t>(10 * k) + side);
  return list;
}

// The targets that hold the recording made at them.
int Captures(const FineTuneRun& run) {
  int n = 0;
  // A slot counts only when its touch and both lists belong to its own index. Target 3's recording
  // found in slot 4 adds nothing.
  for (std::size_t k = 0; k < run.points.size(); ++k) {
    n += run.points[k] == TouchAt(k) && run.shadowLeft[k] == Spans(k, 1) &&
                 run.shadowRight[k] == Spans(k, 2)
             ? 1
             : 0;
  }
  return n;
}

// Turns an event into the matching call on the run and returns the effect that call asks for.
// Record, Cancel and TakenOver leave the switch instead and give the empty effect, which is why
// their rows expect kNothing.
FineTuneEffect Feed(FineTuneProcedure& run, Event e) {
  switch (e) {
    case Event::Step:
      return run.Step();
    case Event::Accepted:
      return run.StartAccepted(true);
    case Event::Refused:
      return run.StartAccepted(false);
    case Event::Record: {
      // Where the run expects its target; anywhere before a start.
      const auto k = static_cast<std::size_t>(run.View().target < 0 ? 0 : run.View().target);
      // Without an expected target the view gives -1, which is no index, so target 0's data is
      // offered instead. The run itself has to drop it: the table expects no capture from a Record
      // before the start is accepted.
      run.Target(TouchAt(k), Spans(k, 1), Spans(k, 2));
      break;
    }
    case Event::Complete:
      return run.Complete();
    case Event::Rejected:
      return run.Evaluated(FineTuneResult::Rejected);
    case Event::Stored:
      return run.Evaluated(FineTuneResult::Stored);
    case Event::StoreRefused:
      return run.Evaluated(FineTuneResult::StoreRefused);
    case Event::Cancel:
      run.Cancel();
      break;
    case Event::TakenOver:
      run.TakenOver();
      break;
  }
  return {};
}

// Fields left out of the braces here and below take the defaults of FineTuneEffect.
constexpr FineTuneEffect kNothing{};
constexpr FineTuneEffect kSendStart{FineTuneAction::SendStart};
constexpr FineTuneEffect kStarted{FineTuneAction::Started, TextId::FineTuneSecond};
constexpr FineTuneEffect kRefused{FineTuneAction::StartRefused};
constexpr FineTuneEffect kEvaluate{FineTuneAction::Evaluate};

// FineTuneStep captions carry a target number; the FineTuneStart caption at the last target leaves
// it at 0.
constexpr FineTuneEffect Caption(TextId text, int number = 0) {
  return {FineTuneAction::Caption, text, number};
}
// The text follows from the result: FineDone when stored, FineFailed when rejected, CommFail when
// the store was refused.
constexpr FineTuneEffect kEndedStored{FineTuneAction::Ended, TextId::FineDone, 0,
                                      FineTuneResult::Stored};
constexpr FineTuneEffect kEndedRejected{FineTuneAction::Ended, TextId::FineFailed, 0,
                                        FineTuneResult::Rejected};
constexpr FineTuneEffect kEndedStoreRefused{FineTuneAction::Ended, TextId::CommFail, 0,
                                            FineTuneResult::StoreRefused};

constexpr auto kIdle = FineTuneState::Idle;
constexpr auto kCollecting = FineTuneState::Collecting;
constexpr auto kFinished = FineTuneState::Finished;

// One event and what must follow it.
struct Row {
  Event event;
  FineTuneEffect effect;
  FineTuneState state;
  // Counted from 0 to 11, or -1 while no target is expected.
  int target;
  int captures;  // targets holding their recording
};

struct Case {
  std::string name;
  // Their effects are dropped, so a wrong lead-in shows only in the checks of the steps.
  std::vector<Event> before;  // fed first, unchecked
  std::vector<Row> steps;
};

// An accepted start and targets 0 .. target - 1 recorded, each followed by the finger's step.
std::vector<Event> RunAt(int target) {
  // RunAt(3) gives Step, Accepted and three pairs of Record and Step: targets 0 to 2 are recorded
  // and target 3 is expected. RunAt(11) stops at the last target with eleven captures, where one
  // more Step would send a new start.
  std::vector<Event> events{Event::Step, Event::Accepted};
  for (int k = 0; k < target; ++k) {
    events.insert(events.end(), {Event::Record, Event::Step});
  }
  return events;
}

// All twelve targets recorded and the captures evaluated and stored.
std::vector<Event> FinishedRun() {
  std::vector<Event> events = RunAt(11);
  events.insert(events.end(), {Event::Record, Event::Complete, Event::Stored});
  return events;
}

TEST(FineTuneProcedure, FollowsItsTable) {
  using enum Event;
  using enum TextId;
  // Sending a start changes neither target nor captures; only its acceptance sets target 0 and
  // drops the old captures. A refusal leads to Idle when no target was expected and to Finished at
  // the last one. Captions count from 1 and name the target after the expected one: the Step that
  // moves to index 1 shows 3, the one that moves to index 10 shows 12. A Step moves on even if
  // nothing was recorded, and Complete asks for an evaluation with eleven captures as well as with
  // twelve. Cancel and TakenOver clear the target but keep the captures.
  const std::vector<Case> cases = {
      {"nothing is recorded before a start is accepted; accepted, target 0 is expected",
       {},
       {{Record, kNothing, kIdle, -1, 0},
        {Step, kSendStart, kCollecting, -1, 0},
        {Record, kNothing, kCollecting, -1, 0},
        {Accepted, kStarted, kCollecting, 0, 0},
        {Record, kNothing, kCollecting, 0, 1}}},
      {"a refused first start goes back to Idle",
       {},
       {{Step, kSendStart, kCollecting, -1, 0}, {Refused, kRefused, kIdle, -1, 0}}},
      {"each command expects the next target and names the one after it; at the last it starts "
       "over",
       RunAt(0),
       {{Step, Caption(FineTuneStep, 3), kCollecting, 1, 0},
        {Step, Caption(FineTuneStep, 4), kCollecting, 2, 0},
        {Step, Caption(FineTuneStep, 5), kCollecting, 3, 0},
        {Step, Caption(FineTuneStep, 6), kCollecting, 4, 0},
        {Step, Caption(FineTuneStep, 7), kCollecting, 5, 0},
        {Step, Caption(FineTuneStep, 8), kCollecting, 6, 0},
        {Step, Caption(FineTuneStep, 9), kCollecting, 7, 0},
        {Step, Caption(FineTuneStep, 10), kCollecting, 8, 0},
        {Step, Caption(FineTuneStep, 11), kCollecting, 9, 0},
        {Step, Caption(FineTuneStep, 12), kCollecting, 10, 0},
        {Step, Caption(FineTuneStart), kCollecting, 11, 0},
        {Step, kSendStart, kCollecting, 11, 0},
        {Accepted, kStarted, kCollecting, 0, 0}}},
      {"the twelfth target finishes the run: evaluated and stored",
       RunAt(11),
       {{Record, kNothing, kCollecting, 11, 12},
        {Complete, kEvaluate, kFinished, 11, 12},
        {Stored, kEndedStored, kFinished, 11, 12}}},
      {"a rejected evaluation fails",
       RunAt(11),
       {{Complete, kEvaluate, kFinished, 11, 11}, {Rejected, kEndedRejected, kFinished, 11, 11}}},
      {"a refused store is a communication failure",
       RunAt(11),
       {{Complete, kEvaluate, kFinished, 11, 11},
        {StoreRefused, kEndedStoreRefused, kFinished, 11, 11}}},
      {"a refused start at the last target finishes the run there, its captures kept",
       RunAt(11),
       {{Step, kSendStart, kCollecting, 11, 11}, {Refused, kRefused, kFinished, 11, 11}}},
      {"a finished run starts again: refused it stays finished, accepted it forgets its captures",
       FinishedRun(),
       {{Step, kSendStart, kCollecting, 11, 12},
        {Refused, kRefused, kFinished, 11, 12},
        {Step, kSendStart, kCollecting, 11, 12},
        {Accepted, kStarted, kCollecting, 0, 0}}},
      {"a cancel ends the run where it is; the next command sends the start",
       RunAt(3),
       {{Cancel, kNothing, kIdle, -1, 3}, {Step, kSendStart, kCollecting, -1, 3}}},
      {"another procedure's step sets the run back to Idle",
       FinishedRun(),
       {{TakenOver, kNothing, kIdle, -1, 12}, {Step, kSendStart, kCollecting, -1, 12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new run for each case, so no state or capture carries over from the case before.
    FineTuneProcedure run;
    for (Event e : c.before) {
      Feed(run, e);
    }
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
      SCOPED_TRACE(k);
      const Row& s = c.steps[k];
      // The event is fed first, and the checks below then read the view it left behind.
      EXPECT_EQ(Feed(run, s.event), s.effect);
      EXPECT_EQ(run.View().state, s.state);
      EXPECT_EQ(run.View().target, s.target);
      EXPECT_EQ(Captures(run.View()), s.captures);
      // Collecting() must also be true while a start is still unanswered, when the target may be
      // -1.
      EXPECT_EQ(run.Collecting(), s.state == kCollecting);
    }
  }
}

}  // namespace
}  // namespace quorix
