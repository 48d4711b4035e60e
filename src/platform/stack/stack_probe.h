// The gathering half of the stack check (device/stack_check.h): through libudev, the input
// devices that share the USB device of the panel's vendor interface, with the properties libinput
// reads, and the udev rule files that name those properties.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "stack/stack_check.h"

namespace quorix {

// The event nodes of the input devices whose USB device is that of the hidraw node (the panel's
// vendor interface, /dev/hidrawN): those of its touch interface. Empty when udev knows none.
std::vector<PanelInputDevice> PanelInputDevices(const std::string& hidrawPath);

// The rule files in udev's rules directories (/etc, /run, /usr/lib, /lib) that mention each
// property, by their full path.
UdevRuleFiles UdevRulesNamingStackProperties();

// The key "output" of GNOME's settings at `path` as `gsettings get` prints it; nothing when
// gsettings or the schema is missing.
std::optional<std::string> GnomeTouchscreenOutput(const std::string& path);

}  // namespace quorix
