#include "ctl/check.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "device/panel_identity.h"
#include "device/stack_check.h"
#include "platform/hidapi_link.h"
#include "platform/stack_probe.h"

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
  const std::vector<StackFinding> findings =
      FindStackFindings(devices, UdevRulesNamingStackProperties());
  std::printf("Panel: %s\n%s", path.c_str(), StackCheckText(devices, findings).c_str());
  return StackCheckExitStatus(true, findings);
}

}  // namespace quorix
