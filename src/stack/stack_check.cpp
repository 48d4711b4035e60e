/*
 * Judges the udev properties of the panel's input devices and turns those that alter its touches
 * into findings, then into a printed report and an exit status. FindStackFindings passes over an
 * identity matrix and a mapping to the panel's own screen; UdevFinding words the rest as what is
 * set, where and how to undo it. The functions work on values handed to them and keep no state
 * between calls.
 */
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
    // The whole word has to be used up, so "1x" fails; isfinite turns away "nan", "inf" and an
    // overflowing "1e999". Numbers before the bad word stay in `out`.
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
  // With no rule file to name, the undo text starts with a search by udevadm test. Both branches
  // end in the reload and trigger, which make udev apply the changed rules to devices already
  // present.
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
  // An empty text parses as a list of no numbers, so the size test is what rejects it.
  if (!ParseNumbers(values, m) || (m.size() != 6 && m.size() != 9)) {
    return false;
  }
  // Row by row, so the first six entries are the top two rows and one table serves both sizes.
  static constexpr double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (std::size_t k = 0; k < m.size(); ++k) {
    if (std::fabs(m[k] - identity[k]) > IDENTITY_TOLERANCE) {
      return false;
    }
  }
  return true;
}

std::vector<StackFinding> FindStackFindings(const std::vector<PanelInputDevice>& devices,
                                            const UdevRuleFiles& rules,
                                            std::string_view panelScreen) {
  std::vector<StackFinding> findings;
  for (const PanelInputDevice& d : devices) {
    // A matrix that is set but cannot be parsed is not the identity either, and is reported as
    // well.
    if (!d.calibrationMatrix.empty() && !IsIdentityMatrix(d.calibrationMatrix)) {
      findings.push_back(
          UdevFinding(d, UDEV_CALIBRATION_MATRIX, d.calibrationMatrix, rules.calibrationMatrix));
    }
    // An unknown panel screen is empty here, so whatever output is set differs from it and becomes
    // a finding.
    if (!d.output.empty() && d.output != panelScreen) {
      findings.push_back(UdevFinding(d, UDEV_OUTPUT, d.output, rules.output));
    }
  }
  return findings;
}

std::string GnomeTouchscreenPath(std::uint16_t vendorId, std::uint16_t productId) {
  char path[64];
  // Ids are padded to four digits: 0x0eef and 1 give "0eef:0001/". The path is then 54 characters,
  // which fits the buffer with its terminating zero.
  std::snprintf(path, sizeof path, "/org/gnome/desktop/peripherals/touchscreens/%04x:%04x/",
                vendorId, productId);
  return path;
}

int StackCheckExitStatus(bool panelFound, const std::vector<StackFinding>& findings) {
  // A missing panel goes before the findings: an empty list would otherwise read as status 0,
  // nothing found.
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
