// The one way into the dialog's private state, for tests, benchmarks and the replay tool's dumps.
#pragma once

#include "app/quorix_dlg.h"

namespace quorix {

class DialogTestPeer {
 public:
  static DialogState& State(CQuorixDlg& dlg) { return dlg; }
  static const DialogState& State(const CQuorixDlg& dlg) { return dlg; }
  // The frame steps on the span lists as they are in the state, for lists that no report carries.
  static void HandleTouchFrame(CQuorixDlg& dlg) { dlg.HandleTouchFrame(); }
  static void LedProcedureStep(CQuorixDlg& dlg) { dlg.LedProcedureStep(); }
};

}  // namespace quorix
