// Finding, opening and closing the panel, and following its arrival and removal.
#include "app/dialog/control_ids.h"
#include "app/dialog/dialog.h"
#include "app/texts/texts.h"
#include "device/report_descriptor.h"

namespace quorix {
namespace {

// True when the interface at `arrived` is a panel's vendor interface and the one open is not:
// the touch interface of a composite panel came first and was opened alone.
bool ArrivalIsTheBetterPanelInterface(IHidLink& link, const DeviceIdentifiers& ids,
                                      const std::string& arrived, const std::string& open) {
  if (SameInterfacePath(arrived, open)) {
    return false;
  }
  bool arrivedIsVendor = false;
  for (const HidInterfaceInfo& info : link.Enumerate()) {
    const bool vendor = IsPanelVendorDescriptor(info.reportDescriptor);
    if (SameInterfacePath(info.path, open) && vendor) {
      return false;
    }
    if (SameInterfacePath(info.path, arrived)) {
      arrivedIsVendor = vendor && IsPanelInterface(ids, info);
    }
  }
  return arrivedIsVendor;
}

}  // namespace

void Dialog::OpenDevice() {
  m_panelReported = false;
  if (g_deviceOpen) {
    m_link.Close();
    g_deviceOpen = false;
  }
  // Of a panel's interfaces, its vendor interface; every interface is examined up to it.
  const std::vector<HidInterfaceInfo> interfaces = m_link.Enumerate();
  const std::optional<std::size_t> chosen = ChoosePanelInterface(g_deviceIds, interfaces);
  for (std::size_t k = 0; k < interfaces.size(); ++k) {
    const HidInterfaceInfo& info = interfaces[k];
    g_devicePath = info.path;
    if (k != chosen) {
      continue;
    }
    // A panel that cannot be opened stays closed, and the user learns why and what to do.
    g_deviceOpen = m_link.Open(info.path);
    g_deviceInfo = info;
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

void Dialog::CloseDevice() {
  m_panelReported = false;
  if (g_deviceOpen) {
    m_link.Close();
    g_deviceOpen = false;
  }
  m_host.EnableControl(IDC_OPEN_USB);
  m_host.DisableControl(IDC_CLOSE_USB);
}

void Dialog::SetTouchOutputCaption() {
  m_host.SetCaption(IDC_TOUCH_OUTPUT,
                    Text(m_touchOutputOn ? TextId::TouchOff : TextId::TouchOn, m_language));
}

void Dialog::OnDeviceChange(DeviceChangeEvent event, const std::string& interfacePath) {
  const ProcedureMarks before = MarkProcedures();
  FollowDeviceChange(event, interfacePath);
  DialogEvent traced = DialogEvent::DeviceChange;
  if (event == DeviceChangeEvent::Arrival) {
    traced = DialogEvent::DeviceArrival;
  } else if (event == DeviceChangeEvent::RemoveComplete) {
    traced = DialogEvent::DeviceRemoval;
  }
  TraceTransitions(before, traced);
}

void Dialog::FollowDeviceChange(DeviceChangeEvent event, const std::string& interfacePath) {
  if (event == DeviceChangeEvent::Arrival) {
    if (!g_deviceOpen ||
        ArrivalIsTheBetterPanelInterface(m_link, g_deviceIds, interfacePath, g_devicePath)) {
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

bool Dialog::DropProcedures() {
  // The nine-point run and the fine tune show the full-screen target display.
  const bool fullScreen = m_ninePoint.Running() || m_fineTune.Collecting();
  m_shortcut.Cancel();
  m_fineTune.Cancel();
  StopCollecting();
  m_ninePoint.Cancel();
  if (m_led.Running()) {
    m_led.Cancel();
    // The reader publishes frames again, whether or not the references were built.
    m_frame.referenceCountLeft = 0;
    m_frame.referenceCountRight = 0;
    m_host.LedCornerDisplay(false, false);
  }
  return fullScreen;
}

void Dialog::AbandonProcedure() {
  if (!ProcedureRunning()) {
    return;
  }
  // The panel is gone: no touch can finish the procedure, so it ends here rather than leaving
  // the target display up for good. Nothing was stored; the user is told the panel was lost.
  const bool fullScreen = DropProcedures();
  m_host.Message(MessageIcon::Error, Text(TextId::CommFail, m_language));
  if (fullScreen) {
    LeaveFullScreen();
  }
  m_host.RequestRepaint();
}

}  // namespace quorix
