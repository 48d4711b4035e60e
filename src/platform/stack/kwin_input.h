// KDE Plasma on Wayland: the panel's input devices as KWin shows them on the session bus, read
// and set through busctl (stack/kwin_mapping.h has the names). Setting "outputName" is what
// System Settings' Touchscreen page does: KWin applies it at once and keeps it itself.
#pragma once

#include <string>
#include <vector>

#include "platform/stack/program_run.h"
#include "platform/stack/touch_mapping.h"
#include "stack/kwin_mapping.h"
#include "stack/touch_map.h"

namespace quorix {

// Each of the panel's input devices with its "outputName" as KWin answers (nothing where it did
// not); `error` says why when KWin answered for none.
std::vector<KwinInputDeviceView> ReadKwinInputDevices(const ProgramRunner& run,
                                                      const std::vector<PanelInputDevice>& devices,
                                                      std::string& error);

// Sets "outputName" to the screen on each input device of the panel that KWin has and reads it
// back; for each that took it, keeps the name before in `before` (by the device's name) when it
// has none for that name yet. Where nothing was set (KWin not reached, or one that takes no
// change), the way to set it by hand.
MapStep ApplyKdeMapping(const ProgramRunner& run, const MapPanel& panel,
                        const DesktopScreen& screen, TouchMapState& before);

// Puts back the names kept in `before` on the panel's input devices of those names; those put
// back leave `before`.
MapStep UndoKdeMapping(const ProgramRunner& run, const MapPanel& panel, TouchMapState& before);

}  // namespace quorix
