#include "app/procedures/shortcut_procedure.h"

namespace quorix {

// The caption names the corner after the one now expected, counting from 1: the start text while
// the first corner is expected, then the step numbers, then the first-corner text for the last.
ShortcutEffect ShortcutProcedure::Step(int runCorners) {
  // After a completed run either command starts a new run of its own kind, from the start,
  // rather than going on from the earlier run's corners.
  const bool completed = Completed();
  state = ShortcutState::Collecting;
  outcome = ShortcutOutcome::None;
  const std::int32_t i = completed ? -1 : corner;
  if (i < -1 || (i > runCorners - 1 && i != 7)) {
    // The fifth to seventh corner of an eight-corner run for command 1028: that run goes on.
    return {};
  }
  corners = runCorners;
  const bool eight = runCorners == 8;
  if (i >= 0 && i <= runCorners - 3) {
    corner = i + 1;
    return {ShortcutAction::Caption, eight ? TextId::Shortcut8Step : TextId::Shortcut4Step,
            corner + 2};
  }
  if (i == runCorners - 2) {
    corner = runCorners - 1;
    return {ShortcutAction::Caption, eight ? TextId::Shortcut8First : TextId::Shortcut4First};
  }
  return {ShortcutAction::SendStart};
}

ShortcutEffect ShortcutProcedure::StartAccepted(bool accepted) {
  if (!accepted) {
    // No corner is recorded until a start is accepted; the run keeps the corner it had.
    state = corner < 0 ? ShortcutState::Idle : ShortcutState::Stopped;
    return {ShortcutAction::StartRefused};
  }
  corner = 0;
  return {ShortcutAction::Started,
          corners == 8 ? TextId::Shortcut8Second : TextId::Shortcut4Second};
}

void ShortcutProcedure::Corner(const Point& at) {
  if (corner >= 0 && corner < static_cast<std::int32_t>(points.size())) {
    points[static_cast<std::size_t>(corner)] = at;
  }
}

ShortcutEffect ShortcutProcedure::Complete() {
  state = ShortcutState::Stopped;
  ShortcutEffect effect{ShortcutAction::StoreAreas};
  effect.areas = corners == 4 ? 1 : 2;
  return effect;
}

ShortcutEffect ShortcutProcedure::StoreResult(bool allStored) {
  outcome = allStored ? ShortcutOutcome::Stored : ShortcutOutcome::Failed;
  return {ShortcutAction::Ended};
}

void ShortcutProcedure::Cancel() {
  Reset();
}

void ShortcutProcedure::TakenOver() {
  Reset();
}

void ShortcutProcedure::Reset() {
  state = ShortcutState::Idle;
  outcome = ShortcutOutcome::None;
  corner = -1;
}

}  // namespace quorix
