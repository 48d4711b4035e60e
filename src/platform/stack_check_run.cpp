/*
 * Gathers the whole stack check in one pass: it picks the panel among the HID interfaces, collects
 * its input devices, then appends findings from udev, X and GNOME in that order. The device nodes
 * found first are the key by which the X devices are matched.
 */
#include "platform/stack_check_run.h"

#include "device/panel_identity.h"
#include "platform/hidapi_link.h"
#include "platform/stack_probe.h"
#include "platform/x_input_probe.h"

namespace quorix {

StackCheckRun RunPanelStackCheck() {
  StackCheckRun run;
  HidapiLink link;
  const std::vector<HidInterfaceInfo> interfaces = link.Enumerate();
  const std::optional<std::size_t> chosen = ChoosePanelInterface(DeviceIdentifiers{}, interfaces);
  if (!chosen) {
    return run;
  }
  const HidInterfaceInfo& panel = interfaces[*chosen];
  run.panelFound = true;
  run.panelPath = panel.path;
  run.devices = PanelInputDevices(panel.path);
  run.findings = FindStackFindings(run.devices, UdevRulesNamingStackProperties());
  std::vector<std::string> nodes;
  for (const PanelInputDevice& d : run.devices) {
    nodes.push_back(d.node);
  }
  // An empty optional leaves xDevices unset, whereas a display with no matching device sets it to
  // 0.
  if (const auto x = PanelXInputDevices(nodes)) {
    const std::vector<StackFinding> more = FindXInputFindings(*x);
    run.findings.insert(run.findings.end(), more.begin(), more.end());
    run.xDevices = x->size();
  }
  const std::string gnomePath = GnomeTouchscreenPath(panel.vendorId, panel.productId);
  run.gnomeOutput = GnomeTouchscreenOutput(gnomePath);
  if (run.gnomeOutput) {
    const std::vector<StackFinding> more = FindGnomeFindings(*run.gnomeOutput, gnomePath);
    run.findings.insert(run.findings.end(), more.begin(), more.end());
  }
  return run;
}

}  // namespace quorix
