// The one way into the dialog's private state, for tests, benchmarks and the replay tool's dumps.
#pragma once

#include "app/quorix_dlg.h"

namespace quorix {

class DialogTestPeer {
 public:
  static DialogState& State(CQuorixDlg& dlg) { return dlg; }
  static const DialogState& State(const CQuorixDlg& dlg) { return dlg; }
};

}  // namespace quorix
