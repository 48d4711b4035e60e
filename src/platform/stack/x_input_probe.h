// The X11 half of the stack check's gathering: the panel's X input devices, found by their
// "Device Node" property among the panel's event nodes, with their matrices (XInput2, libXi).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "stack/stack_check.h"

namespace quorix {

// Nothing when no X display can be opened (DISPLAY unset, or no X server answers); else the X
// input devices whose device node is one of `eventNodes` (possibly none).
std::optional<std::vector<PanelXInputDevice>> PanelXInputDevices(
    const std::vector<std::string>& eventNodes);

}  // namespace quorix
