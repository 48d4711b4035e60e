/*
 * Tells whether KWin sends each of the panel's input devices to the panel's screen. Two helpers
 * serve the question put to KWin over D-Bus: one builds the device's object path, the other takes
 * the string out of busctl's JSON. The judging function gets the values already read, compares
 * them through CheckOutputName and sorts them into findings or lines of what is right.
 */
#include "stack/kwin_mapping.h"

#include <nlohmann/json.hpp>

#include "stack/expected_mapping.h"

namespace quorix {
namespace {

constexpr std::string_view EVENT_PREFIX = "/dev/input/event";

std::string Label(const KwinInputDeviceView& d) {
  return "KWin input device " + d.node.substr(d.node.rfind('/') + 1) + " (" + d.name + ")";
}

}  // namespace

// Only digits may follow the prefix: "/dev/input/event" and "/dev/input/event7x" both give an
// empty path.
std::string KwinInputDevicePath(std::string_view node) {
  if (!node.starts_with(EVENT_PREFIX) || node.size() == EVENT_PREFIX.size()) {
    return "";
  }
  for (const char c : node.substr(EVENT_PREFIX.size())) {
    if (c < '0' || c > '9') {
      return "";
    }
  }
  return "/org/kde/KWin/InputDevice/" + std::string(node.substr(node.rfind('/') + 1));
}

std::optional<std::string> ParseBusctlString(std::string_view json) {
  // With exceptions off, malformed text parses to a discarded value, which is no object, so it
  // ends as nothing below.
  const nlohmann::json answer = nlohmann::json::parse(json, nullptr, false);
  if (!answer.is_object() || answer.value("type", "") != "s" || !answer.contains("data") ||
      !answer["data"].is_string()) {
    return std::nullopt;
  }
  return answer["data"].get<std::string>();
}

MappingFindings FindKdeMappingFindings(const std::vector<KwinInputDeviceView>& devices,
                                       const DesktopContext& context) {
  MappingFindings out;
  const bool screensKnown = context.desktop && !context.desktop->screens.empty();
  const DesktopScreen* panel =
      screensKnown ? ScreenNamed(*context.desktop, context.panelScreen) : nullptr;
  const std::string where =
      "KWin's setting of the input device (System Settings, Touchscreen; "
      "kept in kcminputrc)";
  for (const KwinInputDeviceView& d : devices) {
    if (!d.outputName) {
      continue;
    }
    const std::string& output = *d.outputName;
    if (output.empty()) {
      // Zero when the screens are not known, which leaves out the note on KWin's own choice.
      const std::size_t count = screensKnown ? context.desktop->screens.size() : 0;
      out.right.push_back(Label(d) + ": no screen set" +
                          (count > 1 ? "; KWin picks one of the " + std::to_string(count) +
                                           " screens itself (" + MapCommand(context) +
                                           " sets the panel's)"
                                     : std::string()));
      continue;
    }
    if (panel == nullptr) {
      out.right.push_back(Label(d) + ": mapped to " + output +
                          " (not compared: the panel's screen is not known)");
      continue;
    }
    // The name is not empty here, so the verdict can only be Right, OtherScreen or UnknownScreen;
    // past the Right case, what is not OtherScreen is a name no screen has.
    const MappingCheck check = CheckOutputName(output, *context.desktop, *panel);
    if (check.verdict == MappingVerdict::Right) {
      out.right.push_back(Label(d) + ": mapped to " + output + ", the panel's screen");
      continue;
    }
    const std::string other = check.verdict == MappingVerdict::OtherScreen
                                  ? output
                                  : output + " (a screen KWin does not have)";
    out.findings.push_back(
        {Label(d) + ": mapped to " + other + ", not the panel's screen " + panel->connector, where,
         MapCommand(context), true});
  }
  return out;
}

}  // namespace quorix
