/*
 * Keeps the panel's profile mode in step with the view. Handle, BeforeCommand and AfterEvent send
 * the mode command through EnterWantedMode or LeaveProfileMode where one is needed, then build a
 * notice from the resulting flags. A leave command that could not be sent stays pending until
 * AfterEvent sees the panel return.
 */
#include "app/sensor_view/sensor_view_session.h"

namespace quorix {

SensorViewNotice SensorViewSession::Notice(SensorViewNoticeKind kind) const {
  SensorViewNotice n;
  n.kind = kind;
  n.mode = m_profileMode ? SensorViewMode::Profiles : SensorViewMode::ShadowReports;
  n.profilesRefused = m_profilesRefused;
  n.panelOpen = m_dlg.DeviceOpen();
  n.panel = m_dlg.PanelGeometry();
  n.calibrationKnown = m_dlg.StoredCalibration(n.calibration);
  return n;
}

void SensorViewSession::EnterWantedMode() {
  m_profilesRefused = false;
  if (!m_profilesWanted) {
    LeaveProfileMode();
    return;
  }
  if (m_dlg.DeviceOpen() && m_dlg.SendCommand(CMD_PARAMETER_MODE_ON)) {
    m_profileMode = true;
    // The panel is wanted in the mode again, so a leave still owed from earlier must not go out on
    // its next return.
    m_leavePending = false;
  } else {
    m_profilesRefused = true;
  }
}

void SensorViewSession::LeaveProfileMode() {
  // Sends nothing unless the view put the panel into the mode or still owes it the leave command,
  // so a repeated call after a success does nothing.
  if (!m_profileMode && !m_leavePending) {
    return;
  }
  m_profileMode = false;
  // A panel that is away (or refuses) gets the report when it is back.
  m_leavePending = !(m_dlg.DeviceOpen() && m_dlg.SendCommand(CMD_PARAMETER_MODE_OFF));
}

SensorViewNotice SensorViewSession::Handle(SensorViewRequest request) {
  if (request == SensorViewRequest::Close) {
    if (m_open) {
      m_open = false;
      LeaveProfileMode();
    }
    return Notice(SensorViewNoticeKind::Closed);
  }
  // A running procedure refuses only a new opening; an open view may still switch its mode.
  if (!m_open && m_dlg.ProcedureRunning()) {
    return Notice(SensorViewNoticeKind::RefusedBusy);
  }
  m_open = true;
  m_profilesWanted = request == SensorViewRequest::OpenProfiles;
  EnterWantedMode();
  return Notice(SensorViewNoticeKind::Opened);
}

bool SensorViewSession::BeforeCommand(int id, SensorViewNotice& notice) {
  if (!m_open || !Dialog::StartsProcedure(id)) {
    return false;
  }
  m_open = false;
  LeaveProfileMode();
  notice = Notice(SensorViewNoticeKind::EndedByProcedure);
  return true;
}

bool SensorViewSession::AfterEvent(bool wasOpen, SensorViewNotice& notice) {
  const bool open = m_dlg.DeviceOpen();
  if (open == wasOpen) {
    return false;
  }
  if (!open) {
    if (!m_open) {
      return false;
    }
    notice = Notice(SensorViewNoticeKind::PanelGone);
    return true;
  }
  if (!m_open) {
    LeaveProfileMode();
    return false;
  }
  EnterWantedMode();
  notice = Notice(SensorViewNoticeKind::PanelBack);
  return true;
}

void SensorViewSession::BeforeDestroy() {
  m_open = false;
  LeaveProfileMode();
}

}  // namespace quorix
