/*
 * Turns each event into a state change and an effect that tells the caller what to do next. After
 * an accepted start the first frame opens the corners, where FingerStep asks for a recording and
 * Corner takes it. The last corner leads through Checked and StoreResult to End; a failed check
 * goes to End without a store.
 */
#include "app/procedures/led_setup_procedure.h"

namespace quorix {

LedEffect LedSetupProcedure::Start() {
  return {LedAction::SendStart};
}

LedEffect LedSetupProcedure::StartAccepted(bool accepted) {
  if (!accepted) {
    return {};
  }
  state = LedSetupState::BuildingReference;
  step = LedStep::LeftTop;
  outcome = LedOutcome::None;
  leftTopNear = {};
  rightTopNear = {};
  return {LedAction::Started};
}

int LedSetupProcedure::Frame(std::int32_t spansLeft, std::int32_t spansRight) {
  if (state == LedSetupState::Off) {
    return 0;
  }
  state = LedSetupState::Corners;
  // Stored before CornerSeen reads them. That test precedes the zero check, so at LeftTop spans of
  // 0 and 1 return 1, not a lift; 2 and 3 return 2.
  spanCountLeft = spansLeft;
  spanCountRight = spansRight;
  // The corner seen counts as the finger on the target; a sensor that sees nothing as the finger
  // lifted.
  return CornerSeen() ? 1 : (spansLeft == 0 || spansRight == 0) ? 0 : 2;
}

LedEffect LedSetupProcedure::FingerStep(TargetRun::Step move) {
  if (state != LedSetupState::Corners) {
    return {};
  }
  switch (move) {
    case TargetRun::Step::Recorded:
    case TargetRun::Step::Done:
      return {LedAction::RecordCorner, step};
    case TargetRun::Step::Advance:
      // RightTop is not advanced: the next value is Off, which must not be set while the state is
      // still Corners.
      if (step != LedStep::RightTop && step != LedStep::Off) {
        step = static_cast<LedStep>(static_cast<int>(step) + 1);
      }
      return {LedAction::Repaint};
    case TargetRun::Step::None:
      break;
  }
  return {LedAction::Repaint};
}

LedEffect LedSetupProcedure::Corner(const NearCornerShadow& nearShadow) {
  if (step == LedStep::LeftTop) {
    leftTopNear = nearShadow;
  } else if (step == LedStep::RightTop) {
    // State and step stay unchanged here; End or Cancel clears them.
    rightTopNear = nearShadow;
    return {LedAction::Finish};
  }
  return {LedAction::Repaint};
}

LedEffect LedSetupProcedure::Checked(bool fits) {
  if (fits) {
    return {LedAction::Store};
  }
  return End(LedOutcome::Failed);
}

LedEffect LedSetupProcedure::StoreResult(bool accepted) {
  return End(accepted ? LedOutcome::Stored : LedOutcome::Refused);
}

void LedSetupProcedure::Cancel() {
  state = LedSetupState::Off;
  step = LedStep::Off;
}

LedEffect LedSetupProcedure::End(LedOutcome how) {
  state = LedSetupState::Off;
  step = LedStep::Off;
  outcome = how;
  LedEffect effect{LedAction::Ended};
  effect.outcome = how;
  return effect;
}

}  // namespace quorix
