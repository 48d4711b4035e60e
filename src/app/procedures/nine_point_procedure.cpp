#include "app/procedures/nine_point_procedure.h"

#include "calibration/target_run.h"

namespace quorix {

// The caption names the target after the one now expected, counting from 1, and the start text
// while the last target is expected.
NinePointEffect NinePointProcedure::Step(NinePointRecord record) {
  state = NinePointState::Collecting;
  switch (MoveOfStep(target, NINE_POINTS - 1)) {
    case StepMove::None:
      break;
    case StepMove::Next:
      ++target;
      return {NinePointAction::Caption, TextId::NinePointStep, target + 2};
    case StepMove::Last:
      target = NINE_POINTS - 1;
      return {NinePointAction::Caption, TextId::NinePointStart};
    case StepMove::Restart: {
      NinePointEffect effect{NinePointAction::SendStart};
      effect.record = record;
      return effect;
    }
  }
  return {};
}

NinePointEffect NinePointProcedure::StartAccepted(bool accepted) {
  if (!accepted) {
    // A refused start forgets the run, also a finished one at its last target.
    Reset();
    return {NinePointAction::StartRefused};
  }
  target = 0;
  return {NinePointAction::Started, TextId::NinePointSecond};
}

void NinePointProcedure::Target(const Point& at) {
  if (target >= 0 && target < static_cast<std::int32_t>(NINE_POINTS)) {
    measured[static_cast<std::size_t>(target)] = at;
  }
}

NinePointEffect NinePointProcedure::Complete(std::span<const Point, NINE_POINTS> screenTargets,
                                             ScreenSize screen) {
  ScaleToReference(screenTargets, screen,
                   std::span<Point, NINE_POINTS>(reference.data(), NINE_POINTS));
  state = NinePointState::Finished;
  return {NinePointAction::Solve};
}

NinePointEffect NinePointProcedure::Solved(bool solved) {
  if (solved) {
    return {NinePointAction::Store};
  }
  NinePointEffect effect{NinePointAction::Ended, TextId::CalFailed};
  effect.result = NinePointResult::Unsolved;
  return effect;
}

NinePointEffect NinePointProcedure::StoreResult(bool allStored, bool win7) {
  NinePointEffect effect{NinePointAction::Ended};
  if (allStored) {
    effect.text = win7 ? TextId::CalDoneWin7 : TextId::CalDoneXp;
    effect.result = NinePointResult::Stored;
  } else {
    // The mapping did not reach the panel: the user is told so rather than of a success.
    effect.text = TextId::CommFail;
    effect.result = NinePointResult::StoreFailed;
  }
  return effect;
}

void NinePointProcedure::Interrupt() {
  const bool running = Running();
  Reset();
  if (running) {
    state = NinePointState::Interrupted;
  }
}

void NinePointProcedure::LedSetupEnded() {
  // The last LED corner stays recorded in the dialog's finger, so the touch-free frame after it
  // steps an interrupted run from -1: a fresh start.
  target = -1;
  if (state == NinePointState::Finished) {
    state = NinePointState::Idle;
  }
}

void NinePointProcedure::Cancel() {
  Reset();
}

void NinePointProcedure::TakenOver() {
  Reset();
}

void NinePointProcedure::Reset() {
  state = NinePointState::Idle;
  target = -1;
}

}  // namespace quorix
