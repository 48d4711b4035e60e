// `quorix-ctl check`: what the system applies on top of the panel's touch interface.
#pragma once

#include <string>

namespace quorix {

// Finds the panel's vendor interface, looks at the input devices of the same USB device and
// prints the findings on standard output (the panel's absence on standard error), the
// mappings checked against `panelScreen` (empty: not known). Returns the exit status: 0 nothing
// found, 1 findings, 2 no panel.
int RunStackCheck(const std::string& panelScreen);

}  // namespace quorix
