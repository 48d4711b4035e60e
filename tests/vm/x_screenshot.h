// A picture of an X server's whole screen, as a technician in front of it would see it.
#pragma once

#include <string>

namespace quorix::vm {

// Writes the root window of `display` (e.g. ":0") to `path` as a binary PPM (P6); false when the
// display cannot be opened, the picture read or the file written.
bool SaveXScreen(const std::string& display, const std::string& path);

}  // namespace quorix::vm
