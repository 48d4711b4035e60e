#include "platform/stack/stack_scan.h"

#include <optional>

#include "device/panel_identity.h"
#include "platform/hidapi_link.h"
#include "platform/stack/desktop_session.h"
#include "platform/stack/stack_probe.h"
#include "platform/stack/x_desktop_probe.h"
#include "platform/stack/x_input_probe.h"

namespace quorix {

StackScan ScanStack(const std::string& panelScreen) {
  StackScan scan;
  scan.desktop.panelScreen = panelScreen;
  HidapiLink link;
  const std::vector<HidInterfaceInfo> interfaces = link.Enumerate();
  const std::optional<std::size_t> chosen = ChoosePanelInterface(DeviceIdentifiers{}, interfaces);
  if (!chosen) {
    return scan;
  }
  const HidInterfaceInfo& panel = interfaces[*chosen];
  scan.panelFound = true;
  scan.panelPath = panel.path;
  scan.devices = PanelInputDevices(panel.path);
  scan.findings = FindStackFindings(scan.devices, UdevRulesNamingStackProperties(), panelScreen);
  auto add = [&](const MappingFindings& more) {
    scan.findings.insert(scan.findings.end(), more.findings.begin(), more.findings.end());
    scan.right.insert(scan.right.end(), more.right.begin(), more.right.end());
  };
  const DesktopSession session = CurrentDesktopSession();
  scan.looked.push_back("Desktop: " + DesktopKindName(session.kind) +
                        (session.onX11 && session.kind != DesktopKind::X11 ? " on X11" : ""));
  scan.desktop.desktop = XDesktopScreens();
  if (scan.desktop.desktop) {
    std::string names;
    for (const DesktopScreen& s : scan.desktop.desktop->screens) {
      names += (names.empty() ? "" : ", ") + s.connector;
    }
    scan.looked.push_back("X11 screens: " + (names.empty() ? std::string("none") : names) +
                          (panelScreen.empty() ? std::string("; the panel's screen not named")
                                               : "; the panel's: " + panelScreen));
  }
  std::vector<std::string> nodes;
  for (const PanelInputDevice& d : scan.devices) {
    nodes.push_back(d.node);
  }
  if (const auto x = PanelXInputDevices(nodes)) {
    add(FindXMappingFindings(*x, scan.desktop));
    scan.looked.push_back("X11: " + std::to_string(x->size()) + " input device" +
                          (x->size() == 1 ? "" : "s") + " of the panel");
  } else {
    scan.looked.push_back("X11: no display, not checked");
  }
  const std::string gnomePath = GnomeTouchscreenPath(panel.vendorId, panel.productId);
  if (const auto output = GnomeTouchscreenOutput(gnomePath)) {
    add(FindGnomeMappingFindings(*output, gnomePath, scan.desktop));
    scan.looked.push_back("GNOME: touchscreen output " + *output);
  } else {
    scan.looked.push_back("GNOME: no touchscreen settings, not checked");
  }
  return scan;
}

}  // namespace quorix
