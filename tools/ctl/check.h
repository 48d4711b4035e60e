// `quorix-ctl check`: what the system applies on top of the panel's touch interface.
#pragma once

namespace quorix {

// Finds the panel's vendor interface, looks at the input devices of the same USB device and
// prints the findings on standard output (the panel's absence on standard error). Returns the
// exit status: 0 nothing found, 1 findings, 2 no panel.
int RunStackCheck();

}  // namespace quorix
