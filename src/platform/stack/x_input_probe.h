// The X11 half of the stack check's gathering: the panel's X input devices, found by their
// "Device Node" property among the panel's event nodes, with their matrices (XInput2, libXi);
// the one change the check's Map makes there, the transformation matrix; and the wait for
// devices and screens that change, after which the map is made again.
#pragma once

#include <functional>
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

// Waits on the X display for input devices being added or enabled (XInput's hierarchy events)
// and for changes of the screens (RandR), calling `changed` once when it waits (so that nothing
// added before goes unseen) and after each such event. False when no display can be opened; else
// it ends when `keepOn` says no after an event (true), or with the process when the display goes
// away (Xlib's end at the session's end).
bool WatchXDevicesAndScreens(const std::function<void()>& changed,
                             const std::function<bool()>& keepOn);

}  // namespace quorix
