// Leaving a procedure on the user's request (Esc, quorix-ctl cancel): nothing more is stored,
// the touch output is back as the user had it, and the normal window is back.
#include "app/control_ids.h"
#include "app/quorix_dlg.h"
#include "app/texts.h"

namespace quorix {

bool CQuorixDlg::CancelProcedure() {
  if (!ProcedureRunning()) {
    return false;
  }
  const bool ledSetup =
      m_led.Running() || m_frame.referenceCountLeft > 0 || m_frame.referenceCountRight > 0;
  const bool fullScreen = DropProcedures();
  if (ledSetup) {
    SendCommand(CMD_PARAMETER_MODE_OFF);
  }
  // The step buttons read their start texts again: the next command starts a fresh run.
  m_host.SetCaption(IDC_NINE_POINT_STEP, Text(TextId::NinePointStart, m_language));
  m_host.SetCaption(IDC_FINE_TUNE, Text(TextId::FineTuneStart, m_language));
  m_host.SetCaption(IDC_SHORTCUT8, Text(TextId::Shortcut8Start, m_language));
  if (fullScreen) {
    LeaveFullScreen();
  }
  RestoreTouchOutput();
  m_host.RequestRepaint();
  return true;
}

}  // namespace quorix
