#include "ctl/check.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "device/panel_identity.h"
#include "device/stack_check.h"
#include "platform/hidapi_link.h"
#include "platform/stack_probe.h"
#include "platform/x_input_probe.h"

namespace quorix {

int RunStackCheck() {
  HidapiLink link;
  const std::vector<HidInterfaceInfo> interfaces = link.Enumerate();
  const std::optional<std::size_t> chosen = ChoosePanelInterface(DeviceIdentifiers{}, interfaces);
  if (!chosen) {
    std::fprintf(stderr, "quorix-ctl: no panel is attached\n");
    return StackCheckExitStatus(false, {});
  }
  const std::string& path = interfaces[*chosen].path;
  const std::vector<PanelInputDevice> devices = PanelInputDevices(path);
  std::vector<StackFinding> findings = FindStackFindings(devices, UdevRulesNamingStackProperties());
  std::vector<std::string> nodes;
  for (const PanelInputDevice& d : devices) {
    nodes.push_back(d.node);
  }
  std::printf("Panel: %s\n", path.c_str());
  if (const auto x = PanelXInputDevices(nodes)) {
    const std::vector<StackFinding> more = FindXInputFindings(*x);
    findings.insert(findings.end(), more.begin(), more.end());
    std::printf("X11: %zu input device%s of the panel\n", x->size(), x->size() == 1 ? "" : "s");
  } else {
    std::printf("X11: no display, not checked\n");
  }
  const HidInterfaceInfo& panel = interfaces[*chosen];
  const std::string gnomePath = GnomeTouchscreenPath(panel.vendorId, panel.productId);
  if (const auto output = GnomeTouchscreenOutput(gnomePath)) {
    const std::vector<StackFinding> more = FindGnomeFindings(*output, gnomePath);
    findings.insert(findings.end(), more.begin(), more.end());
    std::printf("GNOME: touchscreen output %s\n", output->c_str());
  } else {
    std::printf("GNOME: no touchscreen settings, not checked\n");
  }
  std::printf("%s", StackCheckText(devices, findings).c_str());
  return StackCheckExitStatus(true, findings);
}

}  // namespace quorix
