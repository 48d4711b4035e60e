// The stack check's look at where the desktop puts the panel's touches: an X input device's
// matrices, GNOME's touchscreen output and sway's map_to_output, each compared with what maps the
// touches onto the panel's screen (expected_mapping.h). A mapping to the panel's screen is reported
// as right; a mapping to another screen, touches spread over a desktop of several screens and any
// other transformation are findings, each with where it is set and how to put it right.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stack/desktop_screens.h"
#include "stack/stack_check.h"

namespace quorix {

// What the check knows of the desktop.
struct DesktopContext {
  std::optional<Desktop> desktop;  // the screens, when they could be read (X: RandR)
  std::string panelScreen;         // the panel's screen by name; empty when not known
};

struct MappingFindings {
  std::vector<StackFinding> findings;
  // What is set right, one line each: "X input device 12 (Panel): mapped to DP-1, the panel's
  // screen".
  std::vector<std::string> right;
};

// The panel's X input devices: the libinput calibration matrix other than the identity is a
// finding (the panel calibrates itself); the transformation matrix is compared with the panel's
// screen's mapping. Without the screens any transformation other than the identity is a finding,
// as it was before they were known.
MappingFindings FindXMappingFindings(const std::vector<PanelXInputDevice>& devices,
                                     const DesktopContext& context);

// GNOME's touchscreen "output" as `gsettings get` prints it, at the panel's path: a monitor other
// than the panel's is a finding; the panel's is right; nothing set, or a monitor that cannot be
// compared (the screens' identities not known), is noted in `right` as what it is.
MappingFindings FindGnomeMappingFindings(std::string_view printedOutput, std::string_view path,
                                         const DesktopContext& context);

// What the check reads of sway. sway reports neither the map_to_output of an input device nor
// what was set at run time: its config text and what `quorix-ctl map` recorded are all there is.
struct SwayMappingView {
  std::vector<std::string> identifiers;        // the panel's input devices as sway names them
  std::optional<std::string> config;           // sway's config text; nothing when not read
  std::map<std::string, std::string> runTime;  // identifier -> output, set by quorix-ctl map
};

// sway's outputs (the desktop's screens: `desktop` holds them) against the panel's screen: each
// input device of the panel mapped to the panel's output is right, to another output a finding;
// one mapped nowhere (or to "*") spreads its touches over the whole desktop, a finding when
// there is more than one output. A map set at run time goes before the config's. Without the
// config and with nothing set at run time, nothing is judged.
MappingFindings FindSwayMappingFindings(const SwayMappingView& sway, const DesktopContext& context);

// The map_to_output that sway's config text gives an input device, as sway takes it: a line for
// its identifier before one for "type:touch" before one for "*", the last of each; on one line
// (input ID map_to_output NAME) or in a block (input ID { ... }). Identifiers may be quoted.
struct SwayConfigMap {
  std::string output;  // "HEADLESS-2", or "*" for the whole desktop
  std::string line;    // the config line that sets it, trimmed
};
std::optional<SwayConfigMap> SwayConfigMapping(std::string_view config,
                                               std::string_view identifier);

// The config text in `swaymsg -t get_config -r`'s answer; nothing for text that is not one.
std::optional<std::string> SwayConfigText(std::string_view json);

// The active outputs in `swaymsg -t get_outputs -r`'s answer, with their places on the desktop,
// by name; nothing for text that is not such an answer.
std::optional<Desktop> ParseSwayOutputs(std::string_view json);

// The strings of a GVariant string array as `gsettings get` prints it ("['a', 'b\'c']" or
// "@as []"); nothing when it is not one.
std::optional<std::vector<std::string>> ParseGVariantStrings(std::string_view printed);

// The screen of that connector name (none for an empty name), and the connectors in order
// ("DP-1, HDMI-A-1").
const DesktopScreen* ScreenNamed(const Desktop& desktop, std::string_view name);
std::string ScreenList(const Desktop& desktop);

// How to put the touches on the panel's screen: "quorix-ctl map --screen DP-1", or, the screen
// not known, the command with the screens to choose from.
std::string MapCommand(const DesktopContext& context);

}  // namespace quorix
