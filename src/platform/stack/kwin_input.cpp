/*
 * Reads and sets the screen that KWin holds for each of the panel's input devices, by running
 * busctl through the runner it is given. Applying a map first reads the present names, then sets
 * each device, reads it back and keeps the earlier name in the state; undoing writes those kept
 * names back and drops them from the state. The state is keyed by the device's name, not by its
 * event node, whose number can change when the panel is plugged in again.
 */
#include "platform/stack/kwin_input.h"

namespace quorix {
namespace {

std::string Sys(const std::string& node) {
  // "/dev/input/event5" gives "event5". Without a slash, npos + 1 wraps to 0 and the whole text is
  // kept.
  return node.substr(node.rfind('/') + 1);
}

// The words busctl expects after both get-property and set-property, in this order: service,
// object path, interface, property.
std::vector<std::string> Property(const std::string& path) {
  return {std::string(KWIN_SERVICE), path, std::string(KWIN_INPUT_DEVICE_INTERFACE),
          std::string(KWIN_OUTPUT_PROPERTY)};
}

std::optional<std::string> ReadOutputName(const ProgramRunner& run, const std::string& path,
                                          ProgramRun& answer) {
  std::vector<std::string> argv = {"busctl", "--user", "--json=short", "--", "get-property"};
  for (std::string& word : Property(path)) {
    argv.push_back(std::move(word));
  }
  // The whole run goes back through answer, so that the caller can word a failure with Why.
  answer = run(argv);
  return answer.status == 0 ? ParseBusctlString(answer.out) : std::nullopt;
}

ProgramRun SetOutputName(const ProgramRunner& run, const std::string& path,
                         const std::string& output) {
  std::vector<std::string> argv = {"busctl", "--user", "--", "set-property"};
  for (std::string& word : Property(path)) {
    argv.push_back(std::move(word));
  }
  // The D-Bus signature of the value that follows: one string.
  argv.push_back("s");
  argv.push_back(output);
  return run(argv);
}

std::string Why(const ProgramRun& run) {
  if (run.status < 0) {
    return "busctl could not be run";
  }
  // Only the first line of the error output is used, to keep the message on one line; without a
  // line break, substr takes all of it.
  std::string first = run.err.substr(0, run.err.find('\n'));
  return "busctl failed" + (first.empty() ? std::string() : ": " + first);
}

std::string Label(const PanelInputDevice& d) {
  return "KDE: KWin input device " + Sys(d.node) + " (" + d.name + ")";
}

}  // namespace

std::vector<KwinInputDeviceView> ReadKwinInputDevices(const ProgramRunner& run,
                                                      const std::vector<PanelInputDevice>& devices,
                                                      std::string& error) {
  std::vector<KwinInputDeviceView> views;
  bool answered = false;
  for (const PanelInputDevice& d : devices) {
    const std::string path = KwinInputDevicePath(d.node);
    // A device without a KWin path gets no view at all, whereas one that KWin did not answer for
    // gets a view with an empty outputName.
    if (path.empty()) {
      continue;
    }
    ProgramRun answer;
    views.push_back({d.node, d.name, ReadOutputName(run, path, answer)});
    answered = answered || views.back().outputName.has_value();
    // Until a device has answered, error holds the latest failure. One answer is enough to show
    // that KWin was reached, and the failures are then cleared after the loop.
    if (!answered) {
      error = Why(answer);
    }
  }
  if (answered) {
    error.clear();
  } else if (error.empty()) {
    error = "the panel has no input device";
  }
  return views;
}

MapStep ApplyKdeMapping(const ProgramRunner& run, const MapPanel& panel,
                        const DesktopScreen& screen, TouchMapState& before) {
  MapStep step;
  std::string error;
  const std::vector<KwinInputDeviceView> views = ReadKwinInputDevices(run, panel.devices, error);
  for (const KwinInputDeviceView& view : views) {
    // Without the present name there would be nothing to keep for undoing the map, so such a
    // device is not set.
    if (!view.outputName) {
      continue;
    }
    const std::string path = KwinInputDevicePath(view.node);
    const PanelInputDevice device{view.node, view.name, "", ""};
    if (const ProgramRun set = SetOutputName(run, path, screen.connector); set.status != 0) {
      step.error = "KDE: " + Why(set);
      continue;
    }
    ProgramRun answer;
    const std::optional<std::string> now = ReadOutputName(run, path, answer);
    // A status of 0 from busctl is not taken as proof, so the name is read back. A failed read
    // holds no value and therefore never equals the connector.
    if (now != screen.connector) {
      step.error = Label(device) + " did not take " + screen.connector + " (it holds " +
                   now.value_or("?") + ")";
      continue;
    }
    // Only the first name is kept. Mapping from "DP-1" to "DP-2" and later to "DP-3" leaves "DP-1"
    // here, so undoing returns to the state before the first map.
    if (!before.kdeOutputs.contains(view.name)) {
      before.kdeOutputs[view.name] = *view.outputName;
    }
    step.lines.push_back(Label(device) + " mapped to " + screen.connector +
                         " (KWin keeps it in kcminputrc)");
    step.set = true;
  }
  // A reason is left here only when no device answered, and then the loop skipped them all, so
  // this overwrites no error of a set.
  if (!error.empty()) {
    step.error = "KDE: KWin did not answer on the session bus (" + error + ")";
  }
  if (!step.set) {
    // An older KWin shows the screen but takes no change of it.
    step.lines.push_back(
        "KDE: set it in System Settings > Touchscreen, or write it as below (KWin reads it when "
        "it starts and when the panel is plugged in):");
    for (const PanelInputDevice& d : panel.devices) {
      for (const std::string& line :
           KdeOutputSetting(panel.vendorId, panel.productId, d.name, screen)) {
        step.lines.push_back("  " + line);
      }
    }
  }
  return step;
}

MapStep UndoKdeMapping(const ProgramRunner& run, const MapPanel& panel, TouchMapState& before) {
  MapStep step;
  std::vector<std::string> putBack;
  for (const PanelInputDevice& d : panel.devices) {
    const auto kept = before.kdeOutputs.find(d.name);
    const std::string path = KwinInputDevicePath(d.node);
    if (kept == before.kdeOutputs.end() || path.empty()) {
      continue;
    }
    if (const ProgramRun set = SetOutputName(run, path, kept->second); set.status != 0) {
      // The kept name is not added to putBack on a failure, so a later undo can try it again.
      step.error = "KDE: " + Why(set) + "; kept in the state file";
      continue;
    }
    step.lines.push_back(Label(d) +
                         " put back: " + (kept->second.empty() ? "no screen set" : kept->second));
    // Names are erased only after the loop, as two input devices may have the same name and the
    // second would otherwise no longer find what was kept.
    putBack.push_back(d.name);
  }
  for (const std::string& name : putBack) {
    before.kdeOutputs.erase(name);
  }
  step.set = !putBack.empty();
  return step;
}

}  // namespace quorix
