#include "stack/stack_check.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace quorix {
namespace {

constexpr double IDENTITY_TOLERANCE = 1e-6;

// The numbers of a space-separated list; false when a word is not a finite number.
bool ParseNumbers(std::string_view text, std::vector<double>& out) {
  std::istringstream words{std::string(text)};
  for (std::string word; words >> word;) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size() || !std::isfinite(value)) {
      return false;
    }
    out.push_back(value);
  }
  return true;
}

std::string Joined(const std::vector<std::string>& files) {
  std::string text;
  for (const std::string& f : files) {
    text += (text.empty() ? "" : ", ") + f;
  }
  return text;
}

StackFinding UdevFinding(const PanelInputDevice& device, std::string_view property,
                         const std::string& value, const std::vector<std::string>& files) {
  StackFinding f;
  f.what =
      std::string(property) + "=\"" + value + "\" on " + device.node + " (" + device.name + ")";
  const std::string reload =
      "then run: udevadm control --reload && udevadm trigger --subsystem-match=input";
  if (files.empty()) {
    f.where = "a udev property (no rule file in the udev rules directories names it: hwdb?)";
    f.undo = "find what sets " + std::string(property) + " (udevadm test " + device.node +
             "), remove it, " + reload;
  } else {
    f.where = "udev rule " + Joined(files);
    f.undo = "remove the assignment of " + std::string(property) + " from " + Joined(files) + ", " +
             reload;
  }
  return f;
}

}  // namespace

bool IsIdentityMatrix(std::string_view values) {
  std::vector<double> m;
  if (!ParseNumbers(values, m) || (m.size() != 6 && m.size() != 9)) {
    return false;
  }
  static constexpr double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (std::size_t k = 0; k < m.size(); ++k) {
    if (std::fabs(m[k] - identity[k]) > IDENTITY_TOLERANCE) {
      return false;
    }
  }
  return true;
}

std::vector<StackFinding> FindStackFindings(const std::vector<PanelInputDevice>& devices,
                                            const UdevRuleFiles& rules) {
  std::vector<StackFinding> findings;
  for (const PanelInputDevice& d : devices) {
    if (!d.calibrationMatrix.empty() && !IsIdentityMatrix(d.calibrationMatrix)) {
      findings.push_back(
          UdevFinding(d, UDEV_CALIBRATION_MATRIX, d.calibrationMatrix, rules.calibrationMatrix));
    }
    if (!d.output.empty()) {
      findings.push_back(UdevFinding(d, UDEV_OUTPUT, d.output, rules.output));
    }
  }
  return findings;
}

std::vector<StackFinding> FindXInputFindings(const std::vector<PanelXInputDevice>& devices) {
  std::vector<StackFinding> findings;
  for (const PanelXInputDevice& d : devices) {
    for (const auto& [property, value] :
         {std::pair{X_TRANSFORMATION_MATRIX, &d.transformation},
          std::pair{X_LIBINPUT_CALIBRATION, &d.libinputCalibration}}) {
      if (value->empty() || IsIdentityMatrix(*value)) {
        continue;
      }
      const std::string name(property);
      StackFinding f;
      f.what = "X input property \"" + name + "\" = " + *value + " on device " +
               std::to_string(d.id) + " (" + d.name + ", " + d.node + ")";
      f.where =
          "the X session: xinput, the desktop's touchscreen mapping, or an InputClass "
          "section in /etc/X11/xorg.conf.d";
      f.undo = "xinput set-prop " + std::to_string(d.id) + " \"" + name +
               "\" 1 0 0 0 1 0 0 0 1, and remove what sets it at login";
      findings.push_back(std::move(f));
    }
  }
  return findings;
}

std::string GnomeTouchscreenPath(std::uint16_t vendorId, std::uint16_t productId) {
  char path[64];
  std::snprintf(path, sizeof path, "/org/gnome/desktop/peripherals/touchscreens/%04x:%04x/",
                vendorId, productId);
  return path;
}

std::vector<StackFinding> FindGnomeFindings(std::string_view printedOutput, std::string_view path) {
  // Any string with something between its quotes names a monitor.
  bool named = false;
  for (std::size_t open = printedOutput.find('\''); open != std::string_view::npos && !named;) {
    const std::size_t close = printedOutput.find('\'', open + 1);
    if (close == std::string_view::npos) {
      break;
    }
    named = close > open + 1;
    open = printedOutput.find('\'', close + 1);
  }
  if (!named) {
    return {};
  }
  const std::string key =
      std::string(GNOME_TOUCHSCREEN_SCHEMA) + ":" + std::string(path) + " output";
  return {{"GNOME maps the panel's touches to the monitor " + std::string(printedOutput),
           "GNOME's settings (Settings, Displays, or gsettings " + key + ")",
           "gsettings reset " + key}};
}

int StackCheckExitStatus(bool panelFound, const std::vector<StackFinding>& findings) {
  if (!panelFound) {
    return 2;
  }
  return findings.empty() ? 0 : 1;
}

std::string StackCheckText(const std::vector<PanelInputDevice>& devices,
                           const std::vector<StackFinding>& findings) {
  std::ostringstream text;
  if (findings.empty()) {
    text << "Nothing is applied on top of the panel's touches (" << devices.size()
         << " input device" << (devices.size() == 1 ? "" : "s") << " checked).\n";
    return text.str();
  }
  text << findings.size() << (findings.size() == 1 ? " setting changes" : " settings change")
       << " the panel's calibrated touches:\n";
  for (const StackFinding& f : findings) {
    text << "\n" << f.what << "\n  set in: " << f.where << "\n  to undo: " << f.undo << "\n";
  }
  return text.str();
}

}  // namespace quorix
