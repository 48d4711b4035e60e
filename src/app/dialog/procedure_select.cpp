// Which procedure collects touches: at most one at a time.
#include "app/dialog/dialog.h"

namespace quorix {

// Keeps the finger with one procedure: the others are taken over and the shared target run is
// released, so the chosen one begins without tracking left from before. Nothing is started here;
// ShortcutStep, for one, calls this first and then steps its own procedure. TouchProcedure later
// tells the frame handler who owns the touches.
void Dialog::SelectProcedure(Procedure p) {
  // Each procedure's step makes it collect (NinePointProcedure::Step, ShortcutProcedure::Step,
  // FineTuneProcedure::Step).
  if (p != Procedure::NinePoint) {
    m_ninePoint.TakenOver();
  }
  if (p != Procedure::Shortcut) {
    m_shortcut.TakenOver();
  }
  if (p != Procedure::FineTune) {
    m_fineTune.TakenOver();
  }
  m_led.ForgetOutcome();
  m_targets.Release();
}

void Dialog::StopCollecting() {
  m_ninePoint.Interrupt();
  m_shortcut.TakenOver();
  m_fineTune.TakenOver();
  m_targets.Release();
}

Dialog::Procedure Dialog::TouchProcedure() const {
  // Running, not Collecting, since an interrupted run still needs touch-free frames to move on.
  if (m_ninePoint.Running()) {
    return Procedure::NinePoint;
  }
  if (m_shortcut.Collecting()) {
    return Procedure::Shortcut;
  }
  if (m_fineTune.Collecting()) {
    return Procedure::FineTune;
  }
  return Procedure::None;
}

bool Dialog::ProcedureRunning() const {
  return Running() != RunningProcedure::None;
}

RunningProcedure Dialog::Running() const {
  // TouchProcedure does not know the LED setup, so it is asked separately.
  if (m_led.Running()) {
    return RunningProcedure::LedSetup;
  }
  switch (TouchProcedure()) {
    case Procedure::NinePoint:
      return RunningProcedure::NinePoint;
    case Procedure::FineTune:
      return RunningProcedure::FineTune;
    case Procedure::Shortcut:
      return RunningProcedure::Shortcut;
    case Procedure::None:
      break;
  }
  return RunningProcedure::None;
}

void Dialog::NoteTouchOutputOff() {
  if (m_touchOutputOn) {
    m_host.Pause(100);
    ToggleTouchOutput();
  }
}

}  // namespace quorix
