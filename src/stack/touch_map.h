// `quorix-ctl map`, the part that is only reasoning: which screen is meant, the texts that keep a
// mapping (an XDG autostart entry, a udev rule, an xorg.conf.d section, KWin's setting) and the
// small file that keeps what was there before the first map. The platform applies them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stack/desktop_screens.h"
#include "stack/expected_mapping.h"

namespace quorix {

// The screen the panel is mapped to: the one named (its connector, exactly), else the only one.
// Without one, `message` says why: no screen at all, a name the desktop does not have (the
// screens listed), or several screens and none named ("name the panel's screen with --screen:
// LEFT-1, RIGHT-1").
struct ScreenChoice {
  std::optional<std::size_t> index;  // into desktop.screens
  std::string message;
};
ScreenChoice ChooseMapScreen(const Desktop& desktop, const std::optional<std::string>& named);

// True for a name made only of ASCII letters, digits, '.', '_' and '-' (every connector name):
// the only screen names written into an autostart entry or a udev rule.
bool IsPlainScreenName(std::string_view name);

// One argument of a desktop entry's Exec key: as is when it has no reserved character, else in
// double quotes with '"', '`', '$' and '\' escaped by a backslash; then, as the key is a string
// value, each backslash doubled and each '%' written "%%".
std::string DesktopExecArgument(std::string_view argument);

// The XDG autostart entry that maps the panel at log-in and keeps it mapped while the session
// runs: Exec=PROGRAM map --screen SCREEN --watch.
std::string TouchMapAutostartEntry(std::string_view program, std::string_view screen);
inline constexpr std::string_view TOUCH_MAP_AUTOSTART_FILE = "quorix-touch-map.desktop";

// weston (and every libinput user that reads it): the udev rule that puts WL_OUTPUT on the
// panel's input devices, matched by the USB vendor and product (four hex digits each).
std::string WestonOutputRule(std::uint16_t vendorId, std::uint16_t productId,
                             const DesktopScreen& screen);
inline constexpr std::string_view WESTON_RULE_PATH =
    "/etc/udev/rules.d/99-quorix-touch-output.rules";

// The xorg.conf.d section that gives the panel's X input devices the matrix from the X server's
// start (for /etc/X11/xorg.conf.d/; it does not follow a change of the screens' layout).
std::string XorgTouchMapSection(std::uint16_t vendorId, std::uint16_t productId,
                                const XMatrix& matrix);

// KWin's setting for one input device, as the lines to print: the group and key of kcminputrc,
// and the kwriteconfig6 command that writes it.
std::vector<std::string> KdeOutputSetting(std::uint16_t vendorId, std::uint16_t productId,
                                          std::string_view deviceName, const DesktopScreen& screen);

// The connector of a DRM connector's sysfs name: "card0-DP-1" gives "DP-1"; empty for a name
// that is no connector's ("card0", "renderD128", "version").
std::string DrmConnectorName(std::string_view sysfsName);

// Nine numbers separated by spaces or commas; nothing for anything else.
std::optional<XMatrix> ParseXMatrix(std::string_view text);

// What was there before Quorix first mapped the panel, kept in $XDG_STATE_HOME/quorix/
// touch-map.json until `quorix-ctl map --undo` puts it back:
//   {"format": "quorix-touch-map", "version": 1,
//    "x11": {"DEVICE NAME": "1 0 0 0 1 0 0 0 1", ...},
//    "gnome": {"path": "/org/gnome/desktop/peripherals/touchscreens/04f3:3039/",
//              "output": "['', '', '']"},
//    "sway": {"socket": "/run/user/1000/sway-ipc.1000.812.sock",
//             "inputs": {"1267:12345:Optical_Touch_Panel": "DP-1", ...}},
//    "kde": {"DEVICE NAME": "", ...}}
// "x11": each X input device's "Coordinate Transformation Matrix" by the device's name; "gnome":
// the key "output" as `gsettings get` printed it; "sway": what the map set (sway cannot report
// a map_to_output back), in the sway of that IPC socket (SWAYSOCK: a sway started again has
// another); "kde": each KWin input device's "outputName" before, by the device's name (KWin
// keeps it by name). Any may be missing.
struct GnomeSavedOutput {
  std::string path;
  std::string output;
  bool operator==(const GnomeSavedOutput&) const = default;
};
struct SwaySetMap {
  std::string socket;
  std::map<std::string, std::string> inputs;  // identifier -> output
  bool operator==(const SwaySetMap&) const = default;
};
struct TouchMapState {
  std::map<std::string, std::string> xMatrices;
  std::optional<GnomeSavedOutput> gnome;
  std::optional<SwaySetMap> sway;
  std::map<std::string, std::string> kdeOutputs;
  bool operator==(const TouchMapState&) const = default;
};
std::string TouchMapStateJson(const TouchMapState& state);
// Nothing for text that is not such a file.
std::optional<TouchMapState> ParseTouchMapState(std::string_view text);

}  // namespace quorix
