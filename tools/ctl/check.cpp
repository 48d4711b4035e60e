#include "ctl/check.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "device/stack_check.h"
#include "platform/stack_check_run.h"

namespace quorix {

int RunStackCheck() {
  const StackCheckRun run = RunPanelStackCheck();
  if (!run.panelFound) {
    std::fprintf(stderr, "quorix-ctl: no panel is attached\n");
    return StackCheckExitStatus(false, {});
  }
  std::printf("Panel: %s\n", run.panelPath.c_str());
  if (run.xDevices) {
    std::printf("X11: %zu input device%s of the panel\n", *run.xDevices,
                *run.xDevices == 1 ? "" : "s");
  } else {
    std::printf("X11: no display, not checked\n");
  }
  if (run.gnomeOutput) {
    std::printf("GNOME: touchscreen output %s\n", run.gnomeOutput->c_str());
  } else {
    std::printf("GNOME: no touchscreen settings, not checked\n");
  }
  std::printf("%s", StackCheckText(run.devices, run.findings).c_str());
  return StackCheckExitStatus(true, run.findings);
}

}  // namespace quorix
