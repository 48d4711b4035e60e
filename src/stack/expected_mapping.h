// Where the panel's touches are expected to land on a Linux desktop, once it is known which
// screen the panel is mounted on: the setting each desktop takes to map a touchscreen to that
// screen, and whether what is set maps it there, to another screen or elsewhere. The gathering of
// the desktop and of the settings is the platform's; here they are only reasoned on.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stack/desktop_screens.h"

namespace quorix {

// ---- X11: the input device's "Coordinate Transformation Matrix" (stack_check.h) ----

// Nine numbers, row by row, taking the device's range (0..1 on both axes) to the root window
// (0..1 on both axes).
using XMatrix = std::array<double, 9>;

// The matrix `xinput map-to-output <device> <screen.connector>` sets: the screen's rectangle as
// a fraction of the root window, turned and mirrored as RandR turns and mirrors the screen. The
// identity for a root window of no size.
XMatrix XMapToOutputMatrix(const Desktop& desktop, const DesktopScreen& screen);

// The nine numbers as `xinput set-prop <device> "Coordinate Transformation Matrix"` takes them:
// "0.5 0 0.5 0 1 0 0 0 1".
std::string XMatrixArguments(const XMatrix& matrix);

// ---- GNOME: key "output" of GNOME_TOUCHSCREEN_SCHEMA at the panel's path (stack_check.h) ----

// The value `gsettings set` takes: ['VENDOR', 'PRODUCT', 'SERIAL'], each a GVariant string
// literal. Three strings: GNOME 43 (Debian 12) ignores the key unless it has exactly three;
// GNOME 46 and later also read a fourth, the connector, only to tell identical monitors apart.
std::string GnomeOutputValue(const EdidIdentity& identity);

// ---- KDE Plasma (KWin) ----

// KWin keeps a touchscreen's screen in kcminputrc, group [Libinput][vendor][product][name]
// (vendor and product in decimal, the input device's name), key OutputName: the connector.
inline constexpr std::string_view KDE_INPUT_CONFIG = "kcminputrc";
inline constexpr std::string_view KDE_OUTPUT_KEY = "OutputName";
std::string KdeOutputName(const DesktopScreen& screen);

// ---- sway ----

// sway's identifier of an input device: "vendor:product:name", vendor and product in decimal,
// the name stripped of leading and trailing white space and each space or byte that is not
// printable ASCII replaced by '_': "1267:12345:Optical_Touch_Panel".
std::string SwayInputIdentifier(std::uint16_t vendorId, std::uint16_t productId,
                                std::string_view deviceName);

// The sway configuration line: input "1267:12345:Optical_Touch_Panel" map_to_output DP-1
std::string SwayMapToOutputLine(std::string_view identifier, const DesktopScreen& screen);

// ---- weston (and libinput users that read it): the udev property on the panel's devices ----

// "WL_OUTPUT=DP-1"
std::string WestonOutputProperty(const DesktopScreen& screen);

// ---- What is set, against what is expected ----

enum class MappingVerdict {
  Right,              // the touches land on the panel's screen
  SpreadOverDesktop,  // X identity matrix with several screens: over the whole root window
  OtherScreen,        // mapped to another screen, named
  DefaultOutput,      // nothing set with several screens: the compositor chooses
  UnknownScreen,      // mapped to a screen this desktop does not have, named as set
  Other,              // an X matrix that is no screen's mapping (or not nine numbers)
};

struct MappingCheck {
  MappingVerdict verdict = MappingVerdict::Other;
  std::string screen;  // the screen meant: the connector, or the name as set when unknown
};

// The X matrix as `xinput list-props` prints it ("0.500000, 0.000000, ..."; commas or spaces
// between the nine numbers), each number within 1e-4. The panel's own mapping is Right; the
// identity is Right with one screen and SpreadOverDesktop with more; another screen's mapping
// is OtherScreen; anything else is Other.
MappingCheck CheckXMatrix(std::string_view printed, const Desktop& desktop,
                          const DesktopScreen& panelScreen);

// GNOME's "output" strings (vendor, product, serial, and the connector on GNOME 46 and later).
// All empty (or fewer than three) is Right with one screen and DefaultOutput with more; else
// the screen whose identity they name (trailing spaces aside: EDID readers differ on them): the
// panel's is Right, another OtherScreen, none UnknownScreen with the strings joined by spaces.
MappingCheck CheckGnomeOutput(const std::vector<std::string>& output, const Desktop& desktop,
                              const DesktopScreen& panelScreen);

// An output name as KWin, sway or WL_OUTPUT hold it: empty is Right with one screen and
// DefaultOutput with more; the panel's connector is Right; another screen's OtherScreen; any
// other name UnknownScreen.
MappingCheck CheckOutputName(std::string_view name, const Desktop& desktop,
                             const DesktopScreen& panelScreen);

}  // namespace quorix
