// The whole stack check in one call, as `quorix-ctl check` prints it and the window's System check
// shows it: the panel's vendor interface among the attached devices, the input devices of the
// same USB device with their udev settings, the panel's X input devices when a display is open,
// GNOME's touchscreen mapping, sway's map_to_output and KWin's screen of each input device.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/stack/program_run.h"
#include "stack/mapping_findings.h"
#include "stack/stack_check.h"
#include "stack/touch_map.h"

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

// sway's part of the scan, under sway: its outputs (the screens, when none are known yet), its
// config, and the map that quorix-ctl map recorded in `state` for the sway of IPC socket
// `socket`, judged for the panel's input devices as sway names them (`identifiers`). Adds to
// the scan's screens, findings, right and looked lines.
void ScanSway(const ProgramRunner& run, const std::vector<std::string>& identifiers,
              const std::string& socket, const std::optional<TouchMapState>& state,
              StackScan& scan);

// KDE's part of the scan, under KDE Plasma on Wayland: the screens as DRM names them (`drm`, as
// KWin names them; the scan's own when DRM shows none), and KWin's screen for each of the
// panel's input devices (`scan.devices`), judged.
void ScanKde(const ProgramRunner& run, const Desktop& drm, StackScan& scan);

}  // namespace quorix
