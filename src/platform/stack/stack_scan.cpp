#include "platform/stack/stack_scan.h"

#include <optional>

#include "device/panel_identity.h"
#include "platform/hidapi_link.h"
#include "platform/stack/stack_probe.h"
#include "platform/stack/x_input_probe.h"

namespace quorix {

StackScan ScanStack() {
  StackScan scan;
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
  scan.findings = FindStackFindings(scan.devices, UdevRulesNamingStackProperties());
  auto add = [&](const std::vector<StackFinding>& more) {
    scan.findings.insert(scan.findings.end(), more.begin(), more.end());
  };
  std::vector<std::string> nodes;
  for (const PanelInputDevice& d : scan.devices) {
    nodes.push_back(d.node);
  }
  if (const auto x = PanelXInputDevices(nodes)) {
    add(FindXInputFindings(*x));
    scan.looked.push_back("X11: " + std::to_string(x->size()) + " input device" +
                          (x->size() == 1 ? "" : "s") + " of the panel");
  } else {
    scan.looked.push_back("X11: no display, not checked");
  }
  const std::string gnomePath = GnomeTouchscreenPath(panel.vendorId, panel.productId);
  if (const auto output = GnomeTouchscreenOutput(gnomePath)) {
    add(FindGnomeFindings(*output, gnomePath));
    scan.looked.push_back("GNOME: touchscreen output " + *output);
  } else {
    scan.looked.push_back("GNOME: no touchscreen settings, not checked");
  }
  return scan;
}

}  // namespace quorix
