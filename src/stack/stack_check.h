// The stack check: what the system applies on top of the panel's touch interface after the panel
// has calibrated its touches -- a calibration matrix or an output mapping that libinput takes
// from udev, an X input device's matrices -- each with where it is set and how to undo it. The
// gathering is the platform's (src/platform/stack_probe.h); here is what counts as a finding, its
// text and the exit status.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorix {

// The udev properties libinput reads from an input device of the panel.
inline constexpr std::string_view UDEV_CALIBRATION_MATRIX = "LIBINPUT_CALIBRATION_MATRIX";
inline constexpr std::string_view UDEV_OUTPUT = "WL_OUTPUT";

// One input device of the panel (an event node of its touch interface) as udev sees it.
struct PanelInputDevice {
  std::string node;               // /dev/input/event3
  std::string name;               // the input device's name
  std::string calibrationMatrix;  // LIBINPUT_CALIBRATION_MATRIX, empty when not set
  std::string output;             // WL_OUTPUT, empty when not set
};

// The udev rule files that mention each property (where an administrator would have set it).
struct UdevRuleFiles {
  std::vector<std::string> calibrationMatrix;
  std::vector<std::string> output;
};

struct StackFinding {
  std::string what;   // "LIBINPUT_CALIBRATION_MATRIX=... on /dev/input/event3 (name)"
  std::string where;  // the rule files, or udev when none mentions it
  std::string undo;   // what to do to remove it
  // Putting the touches on the panel's screen (quorix-ctl map, the window's button) puts it
  // right: the screen it names is known.
  bool mapFixes = false;
};

// The X input properties that transform a device's touches (nine numbers, row by row).
inline constexpr std::string_view X_TRANSFORMATION_MATRIX = "Coordinate Transformation Matrix";
inline constexpr std::string_view X_LIBINPUT_CALIBRATION = "libinput Calibration Matrix";

// One X input device of the panel (its "Device Node" is one of the panel's event nodes) with
// its matrices as space-separated numbers, each empty when the device has no such property.
struct PanelXInputDevice {
  int id = 0;
  std::string name;
  std::string node;
  std::string transformation;
  std::string libinputCalibration;
};

// True when `values` is the identity of libinput's matrix: six numbers (the top two rows), or
// nine with the bottom row 0 0 1, each within 1e-6. False for anything that is not such a list.
bool IsIdentityMatrix(std::string_view values);

// The findings on the panel's input devices: a calibration matrix other than the identity, and
// any output mapping but one to the panel's screen (`panelScreen`, empty when not known).
std::vector<StackFinding> FindStackFindings(const std::vector<PanelInputDevice>& devices,
                                            const UdevRuleFiles& rules,
                                            std::string_view panelScreen = {});

// GNOME's settings of a touchscreen: the relocatable schema and the path of the panel's
// (lowercase vendor and product, as udev gives them), whose key "output" names the monitor the
// touches are mapped to.
inline constexpr std::string_view GNOME_TOUCHSCREEN_SCHEMA =
    "org.gnome.desktop.peripherals.touchscreen";
std::string GnomeTouchscreenPath(std::uint16_t vendorId, std::uint16_t productId);

// Exit status of `quorix-ctl check`: 0 nothing found, 1 findings, 2 no panel.
int StackCheckExitStatus(bool panelFound, const std::vector<StackFinding>& findings);

// The report printed: one paragraph per finding, or the sentence that nothing was found.
std::string StackCheckText(const std::vector<PanelInputDevice>& devices,
                           const std::vector<StackFinding>& findings);

}  // namespace quorix
