// The X11 half of the stack check's gathering: the panel's X input devices, found by their
// "Device Node" property among the panel's event nodes, with their matrices (XInput2, libXi);
// and the one change the check's Map makes there, the transformation matrix.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "stack/expected_mapping.h"
#include "stack/stack_check.h"

namespace quorix {

// Nothing when no X display can be opened (DISPLAY unset, or no X server answers); else the X
// input devices whose device node is one of `eventNodes` (possibly none).
std::optional<std::vector<PanelXInputDevice>> PanelXInputDevices(
    const std::vector<std::string>& eventNodes);

// Sets "Coordinate Transformation Matrix" on every X input device whose device node is one of
// `eventNodes`, at once (as `xinput set-prop` would). Nothing when no X display can be opened;
// else how many devices took it (0: the panel has no X input device).
std::optional<int> SetPanelXTransformation(const std::vector<std::string>& eventNodes,
                                           const XMatrix& matrix);

}  // namespace quorix
