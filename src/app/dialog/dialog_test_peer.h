// The one way into the dialog's private state, for tests, benchmarks and the replay tool's dumps.
#pragma once

#include "app/dialog/dialog.h"

namespace quorix {

class DialogTestPeer {
 public:
  static DialogState& State(Dialog& dlg) { return dlg; }
  static const DialogState& State(const Dialog& dlg) { return dlg; }
  // The frame steps on the span lists as they are in the state, for lists that no report carries.
  static void HandleTouchFrame(Dialog& dlg) { dlg.HandleTouchFrame(); }
  static void LedProcedureStep(Dialog& dlg) { dlg.LedProcedureStep(); }
  // An LED setup that has built its references and expects `corner`.
  static void PutLedSetupAt(Dialog& dlg, LedStep corner) {
    dlg.m_led.state = LedSetupState::Corners;
    dlg.m_led.step = corner;
  }
};

}  // namespace quorix
