/*
 * Prints the result of a single scan: ScanStack gathers everything first, then the panel, what was
 * looked at, what is right and the findings follow in that order, and the same findings decide the
 * exit status.
 */
#include "ctl/check.h"

#include <cstdio>
#include <string>

#include "platform/stack/stack_scan.h"
#include "stack/stack_check.h"

namespace quorix {

int RunStackCheck(const std::string& panelScreen) {
  const StackScan scan = ScanStack(panelScreen);
  if (!scan.panelFound) {
    std::fprintf(stderr, "quorix-ctl: no panel is attached\n");
    return StackCheckExitStatus(false, {});
  }
  std::printf("Panel: %s\n", scan.panelPath.c_str());
  for (const std::string& line : scan.looked) {
    std::printf("%s\n", line.c_str());
  }
  for (const std::string& line : scan.right) {
    std::printf("Right: %s\n", line.c_str());
  }
  std::printf("%s", StackCheckText(scan.devices, scan.findings).c_str());
  return StackCheckExitStatus(true, scan.findings);
}

}  // namespace quorix
