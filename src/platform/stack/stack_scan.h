// The whole stack check in one call, as `quorix-ctl check` prints it and the window's System check
// shows it: the panel's vendor interface among the attached devices, the input devices of the
// same USB device with their udev settings, the panel's X input devices when a display is open,
// and GNOME's touchscreen mapping.
#pragma once

#include <string>
#include <vector>

#include "stack/mapping_findings.h"
#include "stack/stack_check.h"

namespace quorix {

struct StackScan {
  bool panelFound = false;
  std::string panelPath;  // the vendor interface's node
  std::vector<PanelInputDevice> devices;
  std::vector<StackFinding> findings;
  // One line for each part of the system looked at beside udev ("X11: no display, not checked").
  std::vector<std::string> looked;
  // What is set right ("X input device 12 (...): mapped to DP-1, the panel's screen").
  std::vector<std::string> right;
  // The screens and the panel's among them, as far as known.
  DesktopContext desktop;
};

// Looks at this machine; runs for a moment (enumeration, X, gsettings): never on the GUI thread.
// `panelScreen` names the panel's screen (empty when not known): mappings are checked against it.
StackScan ScanStack(const std::string& panelScreen = {});

}  // namespace quorix
