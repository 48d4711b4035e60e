// KDE Plasma on Wayland: KWin holds each input device's screen itself. Every libinput device is
// a D-Bus object of KWin's, /org/kde/KWin/InputDevice/<event node> with the interface
// org.kde.KWin.InputDevice, whose property "outputName" names the screen its touches go to;
// setting it applies it at once, and KWin keeps it in kcminputrc. Empty: KWin picks the screen
// itself (the built-in one, or one by its size). Here: the names, busctl's answers read, and
// what is set judged against the panel's screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stack/mapping_findings.h"

namespace quorix {

inline constexpr std::string_view KWIN_SERVICE = "org.kde.KWin";
inline constexpr std::string_view KWIN_INPUT_DEVICE_INTERFACE = "org.kde.KWin.InputDevice";
inline constexpr std::string_view KWIN_OUTPUT_PROPERTY = "outputName";

// "/dev/input/event7" -> "/org/kde/KWin/InputDevice/event7"; empty for a node that is no event
// node.
std::string KwinInputDevicePath(std::string_view node);

// The string in `busctl --json=short get-property`'s answer ({"type":"s","data":"DP-1"});
// nothing for any other answer.
std::optional<std::string> ParseBusctlString(std::string_view json);

// One input device of the panel as KWin shows it: its event node, its name, and its
// "outputName" (nothing when KWin did not answer for it).
struct KwinInputDeviceView {
  std::string node;
  std::string name;
  std::optional<std::string> outputName;
};

// Each device KWin answered for: mapped to the panel's screen is right, to another screen (or
// one KWin does not have) a finding; none set is noted, as KWin then picks a screen itself.
MappingFindings FindKdeMappingFindings(const std::vector<KwinInputDeviceView>& devices,
                                       const DesktopContext& context);

}  // namespace quorix
