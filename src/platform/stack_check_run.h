// The stack check of the attached panel, as `quorix-ctl check` prints it and the verification
// shows it: the panel's vendor interface, the input devices of the same USB device, and what the
// system (udev, X11, GNOME) applies on top of its calibrated touches. Talks to the system: run
// it off the GUI thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "device/stack_check.h"

namespace quorix {

struct StackCheckRun {
  bool panelFound = false;
  std::string panelPath;
  std::optional<std::size_t> xDevices;     // none without an X display
  std::optional<std::string> gnomeOutput;  // none without GNOME's touchscreen settings
  std::vector<PanelInputDevice> devices;
  std::vector<StackFinding> findings;
};

StackCheckRun RunPanelStackCheck();

}  // namespace quorix
