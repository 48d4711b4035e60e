/*
 * Makes and undoes the touch settings of X11, GNOME, sway and weston, and finds the panel and the
 * DRM screens they work on. The X11 and GNOME steps record in the caller's TouchMapState what was
 * there before the first map, while the sway step records what it set. The undo steps read that
 * record and erase an entry once it is put back, so one that fails stays for another try. Changes
 * to the state reach the disk only when the caller saves it. Outside programs run through the
 * ProgramRunner handed in, and a failed run becomes the step's error text.
 */
#include "platform/stack/touch_mapping.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "device/panel_identity.h"
#include "platform/hidapi_link.h"
#include "platform/stack/stack_probe.h"
#include "platform/stack/x_input_probe.h"
#include "stack/edid.h"
#include "stack/mapping_findings.h"

namespace quorix {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Nodes(const MapPanel& panel) {
  std::vector<std::string> nodes;
  for (const PanelInputDevice& d : panel.devices) {
    nodes.push_back(d.node);
  }
  return nodes;
}

// sway's identifier is built from the USB ids and the name, so two devices of one name share it.
// Keeping the first of each name sends one command for both.
std::vector<std::string> DeviceNames(const MapPanel& panel) {
  std::vector<std::string> names;
  for (const PanelInputDevice& d : panel.devices) {
    if (std::find(names.begin(), names.end(), d.name) == names.end()) {
      names.push_back(d.name);
    }
  }
  return names;
}

// Takes off trailing newlines and spaces only, so that sysfs's "connected" with its newline
// compares equal to the bare word.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

std::string GnomeKey(const std::string& path) {
  return std::string(GNOME_TOUCHSCREEN_SCHEMA) + ":" + path;
}

// Why a program failed, in a few words: its first line of standard error, or that it is missing.
std::string Failure(const std::string& program, const ProgramRun& run) {
  if (run.status < 0) {
    return program + " could not be run";
  }
  // Without a newline, find gives npos and substr takes the whole text. If gsettings writes "No
  // such key" and then a second line, the result is "gsettings failed: No such key".
  const std::string err = Trimmed(run.err.substr(0, run.err.find('\n')));
  return program + " failed" + (err.empty() ? "" : ": " + err);
}

std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return home;
  }
  if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) {
    return user->pw_dir;
  }
  return ".";
}

// A relative value counts as unset: with XDG_STATE_HOME=state the result is the fallback under the
// home directory.
fs::path XdgDirectory(const char* variable, const char* fallback) {
  if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
    return value;
  }
  return fs::path(HomeDirectory()) / fallback;
}

// A file that cannot be opened reads as an empty string, which DrmDesktopScreens counts on: a
// connector without a readable status is skipped like an unconnected one.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::optional<MapPanel> FindMapPanel() {
  HidapiLink link;
  const std::vector<HidInterfaceInfo> interfaces = link.Enumerate();
  const std::optional<std::size_t> chosen = ChoosePanelInterface(DeviceIdentifiers{}, interfaces);
  if (!chosen) {
    return std::nullopt;
  }
  // A reference into the local list, so the ids and the input devices are put into the MapPanel
  // before the list goes away.
  const HidInterfaceInfo& found = interfaces[*chosen];
  return MapPanel{found.vendorId, found.productId, PanelInputDevices(found.path)};
}

Desktop DrmDesktopScreens(const fs::path& drm) {
  Desktop desktop;
  std::error_code error;
  // With an error_code given, a folder that cannot be opened yields an end iterator instead of an
  // exception: the loop does not run and the desktop has no screens.
  for (const fs::directory_entry& entry : fs::directory_iterator(drm, error)) {
    const std::string connector = DrmConnectorName(entry.path().filename().string());
    if (connector.empty() || Trimmed(ReadFile(entry.path() / "status")) != "connected") {
      continue;
    }
    DesktopScreen screen;
    screen.connector = connector;
    const std::string edid = ReadFile(entry.path() / "edid");
    if (const auto identity =
            ParseEdid(std::span(reinterpret_cast<const std::uint8_t*>(edid.data()), edid.size()))) {
      screen.identity = *identity;
    }
    desktop.screens.push_back(screen);
  }
  // The order of a directory listing is unspecified; sorting by connector gives callers a steady
  // list.
  std::sort(
      desktop.screens.begin(), desktop.screens.end(),
      [](const DesktopScreen& a, const DesktopScreen& b) { return a.connector < b.connector; });
  return desktop;
}

MapStep ApplyXMapping(const MapPanel& panel, const Desktop& desktop, const DesktopScreen& screen,
                      TouchMapState& before) {
  MapStep step;
  const std::vector<std::string> nodes = Nodes(panel);
  const auto devices = PanelXInputDevices(nodes);
  if (!devices) {
    step.error = "X11: no X display answers";
    return step;
  }
  if (devices->empty()) {
    step.error = "X11: the panel has no X input device";
    return step;
  }
  // Only a name without an entry is recorded, or a second map would keep Quorix's own matrix as
  // the original. After a map to DP-1 and then one to DP-2, the state still holds the matrix from
  // before DP-1. Devices that share a name share one entry, filled by the first with a matrix.
  for (const PanelXInputDevice& d : *devices) {
    if (!d.transformation.empty() && !before.xMatrices.contains(d.name)) {
      before.xMatrices[d.name] = d.transformation;
    }
  }
  const std::optional<int> set =
      SetPanelXTransformation(nodes, XMapToOutputMatrix(desktop, screen));
  // Read again so that the lines show the matrix each device has now, not the one that was asked
  // for.
  const auto after = PanelXInputDevices(nodes);
  if (!set || *set == 0 || !after) {
    step.error = "X11: no X input device of the panel took the matrix";
    return step;
  }
  for (const PanelXInputDevice& d : *after) {
    step.lines.push_back("X11: device " + std::to_string(d.id) + " (" + d.name + ") mapped to " +
                         screen.connector + ": " + d.transformation);
  }
  step.set = true;
  return step;
}

MapStep UndoXMapping(const MapPanel& panel, TouchMapState& before) {
  MapStep step;
  const auto devices = PanelXInputDevices(Nodes(panel));
  if (!devices) {
    step.error = "X11: no X display answers";
    return step;
  }
  // Names are collected here and erased after the loop, because two devices can share one: erasing
  // at the first would leave the second without a matrix to go back to.
  std::set<std::string> putBack;
  for (const PanelXInputDevice& d : *devices) {
    const auto kept = before.xMatrices.find(d.name);
    if (kept == before.xMatrices.end()) {
      continue;
    }
    const std::optional<XMatrix> matrix = ParseXMatrix(kept->second);
    // No count from the X call and a count of zero are both taken as a failure. The entry then
    // stays in `before`, and the loop goes on with the other devices.
    if (!matrix || SetPanelXTransformation({d.node}, *matrix).value_or(0) == 0) {
      step.error = "X11: device " + std::to_string(d.id) + " (" + d.name + ") took no matrix";
      continue;
    }
    step.lines.push_back("X11: device " + std::to_string(d.id) + " (" + d.name +
                         ") put back: " + XMatrixArguments(*matrix));
    putBack.insert(d.name);
  }
  for (const std::string& name : putBack) {
    before.xMatrices.erase(name);
  }
  step.set = !putBack.empty();
  if (!step.set && step.error.empty()) {
    step.error = "X11: no X input device of the panel has a matrix kept";
  }
  return step;
}

MapStep ApplyGnomeMapping(const ProgramRunner& run, const std::string& path,
                          const DesktopScreen& screen, TouchMapState& before) {
  MapStep step;
  if (screen.identity.vendor.empty()) {
    step.error = "GNOME: " + screen.connector + " has no EDID identity to name it by";
    return step;
  }
  const std::string key = GnomeKey(path);
  // Asked before anything is set: it gives the value to keep for the undo, and if gsettings or the
  // key is missing the step ends with nothing changed.
  const ProgramRun current = run({"gsettings", "get", key, "output"});
  if (current.status != 0) {
    step.error = "GNOME: " + Failure("gsettings", current);
    return step;
  }
  if (!before.gnome) {
    before.gnome = GnomeSavedOutput{path, Trimmed(current.out)};
  }
  const ProgramRun set =
      run({"gsettings", "set", key, "output", GnomeOutputValue(screen.identity)});
  const ProgramRun now = run({"gsettings", "get", key, "output"});
  // The read-back runs even after a failed set, but the set's message comes first, as it is the
  // nearer cause.
  if (set.status != 0 || now.status != 0) {
    step.error = "GNOME: " + Failure("gsettings", set.status != 0 ? set : now);
    return step;
  }
  step.lines.push_back("GNOME: touchscreen " + path + " mapped to " + screen.connector + ": " +
                       Trimmed(now.out));
  step.set = true;
  return step;
}

MapStep UndoGnomeMapping(const ProgramRunner& run, TouchMapState& before) {
  MapStep step;
  if (!before.gnome) {
    return step;
  }
  const std::string key = GnomeKey(before.gnome->path);
  // The value goes back just as `gsettings get` printed it, so a first map must not have stored
  // anything but that text.
  const ProgramRun set = run({"gsettings", "set", key, "output", before.gnome->output});
  if (set.status != 0) {
    step.error = "GNOME: " + Failure("gsettings", set);
    return step;
  }
  step.lines.push_back("GNOME: touchscreen " + before.gnome->path +
                       " put back: " + before.gnome->output);
  before.gnome.reset();
  step.set = true;
  return step;
}

MapStep ApplySwayMapping(const ProgramRunner& run, const MapPanel& panel,
                         const DesktopScreen& screen, const std::string& socket,
                         TouchMapState& state) {
  MapStep step;
  std::vector<std::string> keep;
  // A record holds the inputs of one running sway. With another socket the old entries are dropped
  // and a new record begins; with the same one, new inputs are added beside the earlier ones.
  if (!state.sway || state.sway->socket != socket) {
    state.sway = SwaySetMap{socket, {}};
  }
  for (const std::string& name : DeviceNames(panel)) {
    const std::string identifier = SwayInputIdentifier(panel.vendorId, panel.productId, name);
    const ProgramRun done =
        run({"swaymsg", "input", identifier, "map_to_output", screen.connector});
    // A refusal does not stop the loop, so a step can be set and still carry an error, that of the
    // last input refused. Only inputs that swaymsg accepted are recorded, which keeps the undo to
    // those.
    if (done.status != 0) {
      step.error = "sway: " + Failure("swaymsg", done);
      continue;
    }
    state.sway->inputs[identifier] = screen.connector;
    step.lines.push_back("sway: input " + identifier + " mapped to " + screen.connector);
    keep.push_back("  " + SwayMapToOutputLine(identifier, screen));
    step.set = true;
  }
  // A record without inputs would still count as something left to put back in UndoTouchMap, so it
  // is removed.
  if (state.sway->inputs.empty()) {
    state.sway.reset();
  }
  if (!keep.empty()) {
    step.lines.push_back("sway: to keep it, add to sway's config (~/.config/sway/config):");
    step.lines.insert(step.lines.end(), keep.begin(), keep.end());
  }
  if (panel.devices.empty()) {
    step.error = "sway: the panel has no input device";
  }
  return step;
}

MapStep UndoSwayMapping(const ProgramRunner& run, const std::string& socket, TouchMapState& state) {
  MapStep step;
  if (!state.sway) {
    return step;
  }
  if (state.sway->socket != socket) {
    // Set in a sway that has ended: what it set ended with it.
    state.sway.reset();
    return step;
  }
  const ProgramRun config = run({"swaymsg", "-t", "get_config", "-r"});
  // A config that cannot be fetched or parsed counts as empty text; an input with no mapping found
  // in the config goes back to "*".
  const std::string text = config.status == 0 ? SwayConfigText(config.out).value_or("") : "";
  for (auto input = state.sway->inputs.begin(); input != state.sway->inputs.end();) {
    const std::optional<SwayConfigMap> configured = SwayConfigMapping(text, input->first);
    const std::string output = configured ? configured->output : "*";
    const ProgramRun done = run({"swaymsg", "input", input->first, "map_to_output", output});
    if (done.status != 0) {
      step.error = "sway: " + Failure("swaymsg", done);
      ++input;
      continue;
    }
    step.lines.push_back("sway: input " + input->first + " put back: map_to_output " + output);
    // erase returns the next entry, so the iterator moves on here, while the failure branch above
    // steps it by hand and keeps the entry.
    input = state.sway->inputs.erase(input);
    step.set = true;
  }
  if (state.sway->inputs.empty()) {
    state.sway.reset();
  }
  return step;
}

MapStep ApplyWestonMapping(const ProgramRunner& run, const MapPanel& panel,
                           const DesktopScreen& screen, bool write, const fs::path& rulePath) {
  MapStep step;
  const std::string rule = WestonOutputRule(panel.vendorId, panel.productId, screen);
  // The order matters: the reload makes udev read the new rule before the trigger sends the change
  // events that apply it.
  const std::vector<std::vector<std::string>> commands = {
      {"udevadm", "control", "--reload"},
      {"udevadm", "trigger", "--subsystem-match=input", "--action=change"}};
  // Without `write` the step carries an error and lines together: `set` stays false, and the lines
  // hold the rule and the commands to run by hand.
  if (!write) {
    step.error = "weston: not set here (the udev rule needs root)";
    step.lines.push_back("weston: as root, put this line in " + rulePath.string() + ":");
    step.lines.push_back("  " + Trimmed(rule));
    step.lines.push_back(
        "then run: udevadm control --reload && udevadm trigger "
        "--subsystem-match=input --action=change; weston reads it when the "
        "panel is added or weston starts");
    return step;
  }
  if (!WriteTextFile(rulePath, rule)) {
    step.error = "weston: " + rulePath.string() + " could not be written";
    return step;
  }
  for (const std::vector<std::string>& command : commands) {
    if (const ProgramRun done = run(command); done.status != 0) {
      step.error = "weston: " + Failure("udevadm", done);
      return step;
    }
  }
  step.lines.push_back("weston: " + WestonOutputProperty(screen) +
                       " on the panel's input devices (" + rulePath.string() +
                       "); weston reads it when the panel is added or weston "
                       "starts");
  step.set = true;
  return step;
}

fs::path TouchMapStatePath() {
  return XdgDirectory("XDG_STATE_HOME", ".local/state") / "quorix" / "touch-map.json";
}

fs::path TouchMapAutostartPath() {
  return XdgDirectory("XDG_CONFIG_HOME", ".config") / "autostart" /
         std::string(TOUCH_MAP_AUTOSTART_FILE);
}

std::optional<TouchMapState> LoadTouchMapState(const fs::path& path) {
  std::error_code error;
  // No file means no map has been recorded, which is a valid empty state. Text that does not parse
  // gives nullopt instead, and the callers stop on that.
  if (!fs::exists(path, error)) {
    return TouchMapState{};
  }
  return ParseTouchMapState(ReadFile(path));
}

bool SaveTouchMapState(const fs::path& path, const TouchMapState& state) {
  std::error_code error;
  // An undo that put everything back ends here, and the file goes away. Removing a file that is
  // not there sets no error, so that counts as saved.
  if (state == TouchMapState{}) {
    fs::remove(path, error);
    return !error;
  }
  return WriteTextFile(path, TouchMapStateJson(state));
}

// The text goes to a ".new" file beside the target, which is then renamed over it, so a write that
// fails halfway leaves the earlier file in place. A folder that could not be created shows up as a
// failed open, not here.
bool WriteTextFile(const fs::path& path, const std::string& text) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  const fs::path temporary = path.string() + ".new";
  {
    // The block closes the stream before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Small texts sit in the stream's buffer, so a full disk may show only at the flush. A failed
    // open is caught here too, as the stream stays in its failed state.
    if (!out.flush()) {
      return false;
    }
  }
  fs::rename(temporary, path, error);
  return !error;
}

}  // namespace quorix
