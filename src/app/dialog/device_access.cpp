// Finding, opening and closing the panel, and following its arrival and removal.
#include "app/control_ids.h"
#include "app/quorix_dlg.h"
#include "app/texts.h"

namespace quorix {

void CQuorixDlg::OpenDevice() {
  if (g_deviceOpen) {
    m_link.Close();
    g_deviceOpen = false;
  }
  for (const HidInterfaceInfo& info : m_link.Enumerate()) {
    g_devicePath = info.path;
    if (!IsPanelInterface(g_deviceIds, info)) {
      continue;
    }
    // A panel that cannot be opened stays closed, and the user learns why and what to do.
    g_deviceOpen = m_link.Open(info.path);
    if (!g_deviceOpen) {
      m_host.Message(MessageIcon::Error,
                     FormatOpenFailure(m_language, info.path, m_link.OpenError()));
    }
    break;
  }
  if (g_deviceOpen) {
    m_host.DisableControl(IDC_OPEN_USB);
    m_host.EnableControl(IDC_CLOSE_USB);
  }
}

void CQuorixDlg::CloseDevice() {
  if (g_deviceOpen) {
    m_link.Close();
    g_deviceOpen = false;
  }
  m_host.EnableControl(IDC_OPEN_USB);
  m_host.DisableControl(IDC_CLOSE_USB);
}

void CQuorixDlg::SetTouchOutputCaption() {
  m_host.SetCaption(IDC_TOUCH_OUTPUT,
                    Text(m_touchOutputOn ? TextId::TouchOff : TextId::TouchOn, m_language));
}

void CQuorixDlg::OnDeviceChange(DeviceChangeEvent event, const std::string& interfacePath) {
  if (event == DeviceChangeEvent::Arrival) {
    if (!g_deviceOpen) {
      OpenDevice();
    }
    if (SameInterfacePath(interfacePath, g_devicePath)) {
      OpenDevice();
      if (!m_touchOutputOn) {
        m_touchOutputOn = true;
        SetTouchOutputCaption();
      }
    }
  } else if (event == DeviceChangeEvent::RemoveComplete) {
    if (SameInterfacePath(interfacePath, g_devicePath) && g_deviceOpen) {
      CloseDevice();
      if (!m_touchOutputOn) {
        m_touchOutputOn = true;
        SetTouchOutputCaption();
      }
      AbandonProcedure();
    }
  }
}

void CQuorixDlg::AbandonProcedure() {
  if (!ProcedureRunning()) {
    return;
  }
  // The nine-point run and the fine tune show the full-screen target display.
  const bool fullScreen = m_ninePoint.Running() || m_fineTune.state == FineTuneState::Collecting;
  // The panel is gone: no touch can finish the procedure, so it ends here rather than leaving
  // the target display up for good. Nothing was stored; the user is told the panel was lost.
  StopCollecting();
  m_ninePoint.Reset();
  m_led.step = LedStep::Off;
  m_frame.referenceCountLeft = 0;
  m_frame.referenceCountRight = 0;
  m_host.Message(MessageIcon::Error, Text(TextId::CommFail, m_language));
  if (fullScreen) {
    LeaveFullScreen();
  }
  m_host.RequestRepaint();
}

}  // namespace quorix
