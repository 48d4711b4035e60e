#include "app/procedures/fine_tune_procedure.h"

#include "calibration/target_run.h"

namespace quorix {

// The caption names the target after the one now expected, counting from 1, and the start text
// while the last target is expected.
FineTuneEffect FineTuneProcedure::Step() {
  state = FineTuneState::Collecting;
  switch (MoveOfStep(target, FINE_TUNE_CAPTURES - 1)) {
    case StepMove::None:
      break;
    case StepMove::Next:
      ++target;
      return {FineTuneAction::Caption, TextId::FineTuneStep, target + 2};
    case StepMove::Last:
      target = FINE_TUNE_CAPTURES - 1;
      return {FineTuneAction::Caption, TextId::FineTuneStart};
    case StepMove::Restart:
      return {FineTuneAction::SendStart};
  }
  return {};
}

FineTuneEffect FineTuneProcedure::StartAccepted(bool accepted) {
  if (!accepted) {
    // Back to where it was: idle before any start, or finished at its last target.
    state = target < 0 ? FineTuneState::Idle : FineTuneState::Finished;
    return {FineTuneAction::StartRefused};
  }
  // A fresh run: none of an earlier run's captures is kept.
  points = {};
  shadowLeft = {};
  shadowRight = {};
  target = 0;
  return {FineTuneAction::Started, TextId::FineTuneSecond};
}

void FineTuneProcedure::Target(const Point& at, const ShadowList& left, const ShadowList& right) {
  if (target >= 0 && target < FINE_TUNE_CAPTURES) {
    const auto k = static_cast<std::size_t>(target);
    points[k] = at;
    shadowLeft[k] = left;
    shadowRight[k] = right;
  }
}

FineTuneEffect FineTuneProcedure::Complete() {
  state = FineTuneState::Finished;
  return {FineTuneAction::Evaluate};
}

FineTuneEffect FineTuneProcedure::Evaluated(FineTuneResult result) {
  FineTuneEffect effect{FineTuneAction::Ended};
  switch (result) {
    case FineTuneResult::Rejected:
      effect.text = TextId::FineFailed;
      break;
    case FineTuneResult::Stored:
      effect.text = TextId::FineDone;
      break;
    case FineTuneResult::StoreRefused:
      // The new reference pixels did not reach the panel: no success to report.
      effect.text = TextId::CommFail;
      break;
  }
  effect.result = result;
  return effect;
}

void FineTuneProcedure::Cancel() {
  Reset();
}

void FineTuneProcedure::TakenOver() {
  Reset();
}

void FineTuneProcedure::Reset() {
  state = FineTuneState::Idle;
  target = -1;
}

}  // namespace quorix
