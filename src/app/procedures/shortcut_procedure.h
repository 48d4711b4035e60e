// The shortcut-key run: the corners of one or two key areas touched on the panel, then the areas
// solved and stored. The eight-corner run (command 1026) records areas 1 and 2; the four-corner
// run (command 1028) records area 1 alone.
//
// A pure state machine: the dialog feeds it the commands, the corners its frames record and what
// the panel answered, and does what the returned effect says (send the start, set button 1026's
// caption, solve and store the areas, restore the touch output and keep the record). It sends
// nothing, shows nothing and keeps no record of its own.
#pragma once

#include <array>
#include <cstdint>

#include "app/texts/texts.h"
#include "base/touch_points.h"

namespace quorix {

enum class ShortcutState : std::uint8_t {
  Idle,        // not started, or another procedure took over
  Collecting,  // single-touch frames record the corners
  // Collects nothing and keeps its corner: the last corner was recorded (the run completed), or a
  // new start was refused.
  Stopped,
};

// How the last shortcut run ended: None while none ended since a run started or another procedure
// took over.
enum class ShortcutOutcome : std::uint8_t { None, Stored, Failed };

// The run's data. The dialog reads it through ShortcutProcedure::View() and changes it only
// through the events; tests reach it through the dialog's test peer to set corners up.
struct ShortcutRun {
  ShortcutState state = ShortcutState::Idle;
  ShortcutOutcome outcome = ShortcutOutcome::None;
  std::int32_t corner = -1;  // the corner expected, 0 .. corners - 1; -1 before a start
  std::int32_t corners = 8;  // 8 for areas 1 and 2, 4 for area 1 alone
  // The touched corners in panel coordinates: 0 .. 3 of area 1, 4 .. 7 of area 2.
  std::array<Point, 8> points{};

  friend bool operator==(const ShortcutRun&, const ShortcutRun&) = default;
};

// What the dialog does after an event.
enum class ShortcutAction : std::uint8_t {
  None,          // nothing, not even a repaint
  SendStart,     // start the run's record, then send the touch-output-off start (0x01,0x00);
                 // StartAccepted takes the panel's answer
  Caption,       // set button 1026's caption to `text`
  Started,       // the start was accepted: caption `text`; the touch output follows the panel's
  StartRefused,  // the start was refused: tell the user the communication failed
  StoreAreas,    // solve `areas` areas from the corners and send their store reports;
                 // StoreResult takes whether the panel accepted them all
  Ended,         // the touch output as the user left it, and the run's record kept
};

struct ShortcutEffect {
  ShortcutAction action = ShortcutAction::None;
  TextId text = TextId::Shortcut8Start;  // Caption, Started
  int number = 0;                        // Caption: the number `text` takes; 0 for none
  int areas = 0;                         // StoreAreas: 1 or 2

  friend bool operator==(const ShortcutEffect&, const ShortcutEffect&) = default;
};

class ShortcutProcedure : public ShortcutRun {
 public:
  // Command 1026 (runCorners 8) or 1028 (runCorners 4), or the finger leaving a recorded corner
  // that is not the last (the run's own corners). The run collects from here on. A completed run
  // starts again from the start, of the command's kind; 1028 while an eight-corner run expects its
  // fifth to seventh corner changes nothing else (None); otherwise the next corner is expected, or
  // at the last corner, before a start and after a refused one, the start is sent.
  ShortcutEffect Step(int runCorners);
  // The panel's answer to the start: corner 0 expected, or, refused, the corner it had (Idle
  // without one, Stopped with one).
  ShortcutEffect StartAccepted(bool accepted);
  // The touch recorded at the corner expected.
  void Corner(const Point& at);
  // The last corner was recorded: the run stops and its areas are stored.
  ShortcutEffect Complete();
  // The panel's answer to the area stores: all of them accepted, or not (a singular area sends
  // none).
  ShortcutEffect StoreResult(bool allStored);
  // Command 1053, or the panel gone: the run ends where it is.
  void Cancel();
  // Another procedure took the finger (a step of the nine-point run or the fine tune, the LED
  // setup's start).
  void TakenOver();

  // What the painter, the trace and the record read.
  const ShortcutRun& View() const { return *this; }
  bool Collecting() const { return state == ShortcutState::Collecting; }

 private:
  // Its last corner recorded: a command starts a new run rather than going on.
  bool Completed() const { return state == ShortcutState::Stopped && corner == corners - 1; }
  void Reset();
};

}  // namespace quorix
