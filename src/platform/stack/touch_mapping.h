// `quorix-ctl map`'s changes to the desktop, one function per desktop: the panel's X input
// devices' matrix, GNOME's touchscreen output, sway's map_to_output, weston's udev rule (KWin's
// screen of each input device: kwin_input.h); their undoing from the state file
// (stack/touch_map.h); and the screens as DRM knows them where there is no X server to ask. Each
// says what it set, one line per device or setting, or why not.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/stack/program_run.h"
#include "stack/desktop_screens.h"
#include "stack/stack_check.h"
#include "stack/touch_map.h"

namespace quorix {

// The panel as the map needs it: its USB ids and its input devices (PanelInputDevices).
struct MapPanel {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::vector<PanelInputDevice> devices;
};

// The panel found as ScanStack finds it; nothing when none is attached.
std::optional<MapPanel> FindMapPanel();

struct MapStep {
  bool set = false;                // the setting was made (or undone)
  std::vector<std::string> lines;  // what was set, or the commands to run by hand
  std::string error;               // why it was not set, when it was not
};

// The connected DRM connectors (/sys/class/drm/card*-*), each with its EDID identity (empty when
// it has none), named as the kernel names them ("DP-1", "HDMI-A-1"): the screens under Wayland,
// in no layout (positions 0).
Desktop DrmDesktopScreens(const std::filesystem::path& drm = "/sys/class/drm");

// X11: XMapToOutputMatrix on every X input device of the panel at once. Keeps each device's
// matrix before, by name, in `before` when it has none for that name yet.
MapStep ApplyXMapping(const MapPanel& panel, const Desktop& desktop, const DesktopScreen& screen,
                      TouchMapState& before);
// Puts back the matrices of `before` on the panel's X input devices of those names; those put
// back leave `before`.
MapStep UndoXMapping(const MapPanel& panel, TouchMapState& before);

// GNOME: `gsettings set SCHEMA:PATH output VALUE` with GnomeOutputValue(identity), the key as it
// was kept in `before` when it has none yet; `gsettings get` reads back what was set.
MapStep ApplyGnomeMapping(const ProgramRunner& run, const std::string& path,
                          const DesktopScreen& screen, TouchMapState& before);
MapStep UndoGnomeMapping(const ProgramRunner& run, TouchMapState& before);

// sway: `swaymsg input IDENTIFIER map_to_output SCREEN` for each input device of the panel, and
// the configuration lines that keep it. What was set is recorded in `state` with the sway's IPC
// socket (`socket`): sway cannot report it back to the check.
MapStep ApplySwayMapping(const ProgramRunner& run, const MapPanel& panel,
                         const DesktopScreen& screen, const std::string& socket,
                         TouchMapState& state);
// Puts back each input device recorded in `state` for the sway of `socket` to what sway's config
// gives it, or to the whole desktop ("*"); a record of another sway (one that has ended) is
// dropped, as its map ended with it.
MapStep UndoSwayMapping(const ProgramRunner& run, const std::string& socket, TouchMapState& state);

// weston: the udev rule at `rulePath`, then `udevadm control --reload` and `udevadm trigger`
// for the input devices; only when `write` (as root); else the rule and the commands to run.
MapStep ApplyWestonMapping(const ProgramRunner& run, const MapPanel& panel,
                           const DesktopScreen& screen, bool write,
                           const std::filesystem::path& rulePath);

// $XDG_STATE_HOME/quorix/touch-map.json (~/.local/state) and
// $XDG_CONFIG_HOME/autostart/quorix-touch-map.desktop (~/.config).
std::filesystem::path TouchMapStatePath();
std::filesystem::path TouchMapAutostartPath();
// An empty state when the file is missing; nothing when it is there but unreadable.
std::optional<TouchMapState> LoadTouchMapState(const std::filesystem::path& path);
// Writes it (creating the folder), or removes the file when the state is empty.
bool SaveTouchMapState(const std::filesystem::path& path, const TouchMapState& state);
bool WriteTextFile(const std::filesystem::path& path, const std::string& text);

}  // namespace quorix
