// The nine-point calibration: nine targets touched on the panel, then the four quadrant sets
// solved from where the panel saw them and stored (Set System, command 1035, or command 1025
// starts it; command 1025 steps it).
//
// A pure state machine: the dialog feeds it the commands, the targets its frames record, what the
// solve and the panel answered, and the LED setup's start and end, and does what the returned
// effect says (send the start, set button 1025's caption, show the targets, solve and store the
// quadrant sets, tell the user, end on the normal window). It sends nothing, shows nothing and
// keeps no record of its own.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "app/texts/texts.h"
#include "base/touch_points.h"
#include "calibration/quadrant_solve.h"
#include "screen/target_layout.h"

namespace quorix {

enum class NinePointState : std::uint8_t {
  Idle,        // not started, a start was refused, or another procedure took over
  Collecting,  // full screen: single-touch frames record the targets
  // An LED setup started during the run: the window stays full screen and nothing is recorded;
  // a touch-free frame after a recorded LED corner starts the run over.
  Interrupted,
  Finished,  // the ninth target was recorded and the run ended (its target stays 8)
};

// The run's data. The dialog reads it through NinePointProcedure::View() and changes it only
// through the events; tests reach it through the dialog's test peer to set targets up.
struct NinePointRun {
  NinePointState state = NinePointState::Idle;
  std::int32_t target = -1;  // the current target, 0 .. 8; -1 before a start
  // Where the panel saw each target, in panel coordinates.
  std::array<Point, NINE_POINTS> measured{};
  // The screen targets carried into the reference space 0 .. 1919 by 0 .. 1079.
  CalibrationTargets reference{};

  friend bool operator==(const NinePointRun&, const NinePointRun&) = default;
};

// Whether a start of the run starts its record: Set System has started it already.
enum class NinePointRecord : std::uint8_t { Start, Started };

// How a run that reached its ninth target ended.
enum class NinePointResult : std::uint8_t {
  Unsolved,     // a quadrant's corners out of order or its system singular: nothing was sent
  Stored,       // the panel took all three coefficient reports
  StoreFailed,  // the panel refused one of them; the rest were not sent
};

// What the dialog does after an event.
enum class NinePointAction : std::uint8_t {
  None,  // nothing, not even a repaint
  // Start the run's record when `record` says so, then send the touch-output-off start
  // (0x01,0x00) between two pauses; StartAccepted takes the panel's answer.
  SendStart,
  Caption,       // set button 1025's caption to `text` (with `number` when not 0) and repaint
  Started,       // the start was accepted: caption `text`, full screen, repaint; the touch output
                 // follows the panel's
  StartRefused,  // the start was refused: tell the user the communication failed and leave full
                 // screen
  // Solve the quadrant sets from the measured targets and the reference, lay the targets out
  // again; Solved takes whether the solve succeeded.
  Solve,
  // Send the three coefficient reports; StoreResult takes whether the panel accepted them all.
  Store,
  // Tell `text`; unless `result` is Unsolved, give the touch output back and keep the run's
  // record; then leave full screen, repaint and, after Stored, report the stored sets.
  Ended,
};

struct NinePointEffect {
  NinePointAction action = NinePointAction::None;
  TextId text = TextId::NinePointStart;                // Caption, Started, Ended
  int number = 0;                                      // Caption: the number `text` takes
  NinePointRecord record = NinePointRecord::Start;     // SendStart
  NinePointResult result = NinePointResult::Unsolved;  // Ended

  friend bool operator==(const NinePointEffect&, const NinePointEffect&) = default;
};

class NinePointProcedure : public NinePointRun {
 public:
  // Command 1025, the finger leaving a recorded target that is not the last, or an accepted Set
  // System (`record` Started: it started the record itself). The run collects from here on: the
  // next target is expected, or before a start and at the last target the start is sent.
  NinePointEffect Step(NinePointRecord record = NinePointRecord::Start);
  // The panel's answer to the start: target 0 expected, or, refused, Idle before any target.
  NinePointEffect StartAccepted(bool accepted);
  // The touch recorded at the target expected.
  void Target(const Point& at);
  // The last target was recorded: the run finishes, the screen targets (laid out on a screen of
  // `screen`) carried into the reference space, and the quadrant sets solved.
  NinePointEffect Complete(std::span<const Point, NINE_POINTS> screenTargets, ScreenSize screen);
  // Whether the quadrant sets were solved: then they are stored; otherwise the run failed.
  NinePointEffect Solved(bool solved);
  // The panel's answer to the three coefficient reports; `win7` names the system Set System set
  // (its success text).
  NinePointEffect StoreResult(bool allStored, bool win7);
  // An LED setup starts: a running run is interrupted, any other one forgotten.
  void Interrupt();
  // An LED setup ended: the target is forgotten and a finished run is idle again; an interrupted
  // run stays interrupted until the touch-free frame after the last LED corner steps it.
  void LedSetupEnded();
  // Command 1053, or the panel gone: the run ends where it is, an interrupted one too.
  void Cancel();
  // Another procedure took the finger (a step of the fine tune or the shortcut run).
  void TakenOver();

  // What the painter, the trace and the record read.
  const NinePointRun& View() const { return *this; }
  // From an accepted start until the run finishes: lifting a finger from a recorded target moves
  // it on.
  bool Running() const {
    return state == NinePointState::Collecting || state == NinePointState::Interrupted;
  }

 private:
  void Reset();
};

}  // namespace quorix
