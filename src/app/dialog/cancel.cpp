// Leaving a procedure on the user's request (Esc, quorix-ctl cancel): nothing more is stored,
// the touch output is back as the user had it, and the normal window is back.
#include "app/dialog/control_ids.h"
#include "app/dialog/dialog.h"
#include "app/texts/texts.h"

namespace quorix {

RunningProcedure Dialog::CancelProcedure() {
  const ProcedureMarks before = MarkProcedures();
  const RunningProcedure running = CancelRunning();
  TraceTransitions(before, DialogEvent::Cancel);
  return running;
}

RunningProcedure Dialog::CancelRunning() {
  const RunningProcedure running = Running();
  if (running == RunningProcedure::None) {
    return running;
  }
  const bool ledSetup = running == RunningProcedure::LedSetup;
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
  return running;
}

}  // namespace quorix
