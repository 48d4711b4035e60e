// The X11 desktop as RandR lays it out: each monitor (an output's, or one set with
// `xrandr --setmonitor`) with its place in the root window, its rotation and reflection and its
// EDID identity, and the root window's size. What the expected mapping of the panel's touches is
// computed from under X.
#pragma once

#include <optional>

#include "stack/desktop_screens.h"

namespace quorix {

// Nothing when no X display can be opened or it has no RandR 1.5 (monitors); else the active
// monitors in RandR's order.
std::optional<Desktop> XDesktopScreens();

}  // namespace quorix
