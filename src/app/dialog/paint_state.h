// What the full-screen displays paint, published by the dialog and read in one piece by the
// painter and the window.
#pragma once

#include <cstdint>
#include <optional>

#include "app/dialog/procedure_states.h"
#include "screen/target_layout.h"

namespace quorix {

// One procedure's targets as the display shows them: done markers 0 .. current - 1, the current
// target, and the pending rings current + 1 .. last.
struct TargetView {
  bool ninePoint = true;
  int current = -1;
  int last = -1;
  friend bool operator==(const TargetView&, const TargetView&) = default;
};

// What the target display paints, read in one piece by the painter.
struct PaintState {
  bool ninePointCollecting = false;
  std::int32_t pointIndex = -1;
  bool pointTaken = false;  // the current target is recorded and the finger still down
  bool fineTuneActive = false;
  std::int32_t fineTuneIndex = -1;
  LedStep ledStep = LedStep::Off;  // the LED setup's corner; Off while none runs
  bool ledCornerSeen = false;      // the sensors see the finger at that corner: its arrow is green
  std::int32_t drawOffsetY = 0;
  // The shortcut run: collecting its corners, how many it has (4 or 8), the corner it expects
  // (0 .. corners - 1, -1 before a start; area 1 at 0 .. 3, area 2 at 4 .. 7, each upper-left,
  // upper-right, lower-right, lower-left) and how the last run ended.
  bool shortcutCollecting = false;
  std::int32_t shortcutCorners = 8;
  std::int32_t shortcutCorner = -1;
  ShortcutOutcome shortcutOutcome = ShortcutOutcome::None;
  // How the last LED setup ended; None while one runs or none ended since a procedure started.
  LedOutcome ledOutcome = LedOutcome::None;
  // A procedure runs (Esc cancels it rather than ending the program).
  bool procedureRunning = false;
  CalibrationTargets calibrationTargets{};
  FineTuneTargets fineTuneTargets{};
  // The targets shown (ShownTargets of the fields above); none while no target shows.
  std::optional<TargetView> shownTargets;

  // Equal states paint the same picture: every input of the paint takes part.
  friend bool operator==(const PaintState&, const PaintState&) = default;
};

// The targets a state shows: the nine-point run's while it collects, the fine tune's while it
// is active; with the current target recorded and the finger still down, the next one already
// (but at the last). None otherwise.
std::optional<TargetView> ShownTargets(const PaintState& state);

}  // namespace quorix
