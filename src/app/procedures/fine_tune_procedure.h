// The twelve-point fine tune: twelve targets touched on the panel, the finger's shadows at each
// kept, then the sensors' offsets searched from them and the panel's reference pixels stored
// (command 1021 steps it).
//
// A pure state machine: the dialog feeds it the command, the targets its frames record and what
// the evaluation and the panel answered, and does what the returned effect says (send the start,
// set button 1021's caption, evaluate the captures and store, tell of a refused start, end on the
// normal window). It searches nothing, sends nothing, shows nothing and keeps no record or log of
// its own.
#pragma once

#include <array>
#include <cstdint>

#include "app/texts/texts.h"
#include "base/shadow_list.h"
#include "base/touch_points.h"
#include "sensing/fine_tune_search.h"

namespace quorix {

enum class FineTuneState : std::uint8_t {
  Idle,        // not started, or another procedure took over
  Collecting,  // single-touch frames record the twelve targets
  // The twelfth target was recorded and the captures evaluated, or a new start was refused while
  // the twelfth target was expected; the target stays 11.
  Finished,
};

// The run's data. The dialog reads it through FineTuneProcedure::View() and changes it only
// through the events; tests reach it through the dialog's test peer to set captures up.
struct FineTuneRun {
  FineTuneState state = FineTuneState::Idle;
  std::int32_t target = -1;  // the current target, 0 .. 11; -1 before a start
  // The touch recorded at each target (panel coordinates) and the span lists it was seen with.
  std::array<Point, FINE_TUNE_CAPTURES> points{};
  FineTuneCaptures shadowLeft{};
  FineTuneCaptures shadowRight{};

  friend bool operator==(const FineTuneRun&, const FineTuneRun&) = default;
};

// What came of the evaluation of the twelve captures and the store that follows an accepted one.
enum class FineTuneResult : std::uint8_t {
  Rejected,      // the offsets found spread too far: nothing was stored
  Stored,        // accepted, and the panel took the reference pixels (0xF0,0x02)
  StoreRefused,  // accepted, but the panel refused the reference pixels
};

// What the dialog does after an event.
enum class FineTuneAction : std::uint8_t {
  None,          // nothing, not even a repaint
  SendStart,     // start the run's record, send the touch-output-off start (0x01,0x00), lay the
                 // targets out and show them full screen; StartAccepted takes the panel's answer
  Caption,       // set button 1021's caption to `text` (with `number` when not 0) and repaint
  Started,       // the start was accepted: caption `text`, repaint; the touch output follows the
                 // panel's
  StartRefused,  // the start was refused: tell the user the communication failed and leave full
                 // screen
  Evaluate,      // search the offsets from the captures; accepted, log them and store the
                 // reference pixels; Evaluated takes what came of it
  // Leave full screen (the touch output as the user left it) and tell `text`; unless `result` is
  // Rejected, keep the run's record; then lay the targets out again.
  Ended,
};

struct FineTuneEffect {
  FineTuneAction action = FineTuneAction::None;
  TextId text = TextId::FineTuneStart;               // Caption, Started, Ended
  int number = 0;                                    // Caption: the number `text` takes; 0 for none
  FineTuneResult result = FineTuneResult::Rejected;  // Ended

  friend bool operator==(const FineTuneEffect&, const FineTuneEffect&) = default;
};

class FineTuneProcedure : public FineTuneRun {
 public:
  // Command 1021, or the finger leaving a recorded target that is not the last. The run collects
  // from here on: the next target is expected, or at the last one and before a start the start
  // is sent.
  FineTuneEffect Step();
  // The panel's answer to the start: target 0 expected and every earlier capture forgotten, or,
  // refused, back to Idle before any start and to Finished at the last target.
  FineTuneEffect StartAccepted(bool accepted);
  // The touch recorded at the target expected, and the span lists each sensor saw it with.
  void Target(const Point& at, const ShadowList& left, const ShadowList& right);
  // The last target was recorded: the run finishes and its captures are evaluated.
  FineTuneEffect Complete();
  // What came of the evaluation and the store.
  FineTuneEffect Evaluated(FineTuneResult result);
  // Command 1053, or the panel gone: the run ends where it is.
  void Cancel();
  // Another procedure took the finger (a step of the nine-point run or the shortcut run, the LED
  // setup's start).
  void TakenOver();

  // What the painter, the trace and the record read.
  const FineTuneRun& View() const { return *this; }
  bool Collecting() const { return state == FineTuneState::Collecting; }

 private:
  void Reset();
};

}  // namespace quorix
