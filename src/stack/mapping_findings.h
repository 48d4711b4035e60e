// The stack check's look at where the desktop puts the panel's touches: an X input device's
// matrices and GNOME's touchscreen output, each compared with what maps the touches onto the
// panel's screen (expected_mapping.h). A mapping to the panel's screen is reported as right; a
// mapping to another screen, touches spread over a desktop of several screens and any other
// transformation are findings, each with where it is set and how to put it right.
#pragma once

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

// The strings of a GVariant string array as `gsettings get` prints it ("['a', 'b\'c']" or
// "@as []"); nothing when it is not one.
std::optional<std::vector<std::string>> ParseGVariantStrings(std::string_view printed);

// How to put the touches on the panel's screen: "quorix-ctl map --screen DP-1", or, the screen
// not known, the command with the screens to choose from.
std::string MapCommand(const DesktopContext& context);

}  // namespace quorix
