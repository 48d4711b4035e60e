/*
 * Chooses the desktop screen for a panel's touches and words the settings that map them there: an
 * autostart entry, a udev rule, an Xorg section and a KDE setting. Words that go into an Exec line
 * or a shell command are quoted for that syntax first. TouchMapStateJson and ParseTouchMapState
 * write and read back the same record of mappings, so a key changed in one has to change in the
 * other. The functions hand back text or values and change no setting themselves.
 */
#include "stack/touch_map.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace quorix {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view STATE_FORMAT = "quorix-touch-map";
// Raising this makes ParseTouchMapState turn down records written with the earlier number.
constexpr int STATE_VERSION = 1;

// stack/mapping_findings.h declares the same signature in quorix; including it here would make the
// unqualified calls below ambiguous.
std::string ScreenList(const Desktop& desktop) {
  std::string list;
  for (const DesktopScreen& screen : desktop.screens) {
    list += (list.empty() ? "" : ", ") + screen.connector;
  }
  return list;
}

// Lowercase and padded, so 0x0eef gives "0eef", the form in which sysfs shows USB ids and udev
// compares them as text.
std::string Hex4(std::uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", value);
  return text;
}

// A word for a POSIX shell, in single quotes when it is not plain: only printed for a person.
std::string ShellWord(std::string_view word) {
  // An empty word is not plain: it has to be printed as '' or the shell would drop the argument.
  bool plain = !word.empty();
  for (const char c : word) {
    plain = plain && (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' ||
                      c == '-' || c == '/' || c == ':');
  }
  if (plain) {
    return std::string(word);
  }
  std::string quoted = "'";
  for (const char c : word) {
    // A single quote cannot be escaped inside single quotes, so the string is closed, an escaped
    // quote added and the string reopened: it's becomes 'it'\''s'.
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

}  // namespace

// Sets `index` when a screen is chosen and `message` when none is. A name has to match a connector
// exactly.
ScreenChoice ChooseMapScreen(const Desktop& desktop, const std::optional<std::string>& named) {
  ScreenChoice choice;
  if (desktop.screens.empty()) {
    choice.message = "the desktop has no screen";
    return choice;
  }
  if (named) {
    for (std::size_t k = 0; k < desktop.screens.size(); ++k) {
      if (desktop.screens[k].connector == *named) {
        choice.index = k;
        return choice;
      }
    }
    // A wrong name does not fall back to another screen, even when the desktop has just one.
    choice.message = "no screen " + *named + "; the screens: " + ScreenList(desktop);
    return choice;
  }
  if (desktop.screens.size() == 1) {
    choice.index = 0;
    return choice;
  }
  // With several screens and no name, nothing tells which is the panel's, so the caller gets the
  // list to choose from.
  choice.message = "name the panel's screen with --screen: " + ScreenList(desktop);
  return choice;
}

// Accepts names such as "HDMI-A-1"; an empty name, a space, a quote or a slash makes it false.
bool IsPlainScreenName(std::string_view name) {
  if (name.empty()) {
    return false;
  }
  for (const char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '.' && c != '_' && c != '-') {
      return false;
    }
  }
  return true;
}

// Works in two layers, in the reverse of the order in which a desktop entry is read: first the
// quoting of an Exec argument, then the escapes of the value as a whole. For example a$b becomes
// "a\$b" with its quotes, then "a\\$b".
std::string DesktopExecArgument(std::string_view argument) {
  constexpr std::string_view RESERVED = " \t\n\"'\\><~|&;$*?#()`";
  std::string quoted(argument);
  if (argument.empty() || argument.find_first_of(RESERVED) != std::string_view::npos) {
    quoted = "\"";
    for (const char c : argument) {
      if (c == '"' || c == '`' || c == '$' || c == '\\') {
        quoted += '\\';
      }
      quoted += c;
    }
    quoted += '"';
  }
  std::string value;
  for (const char c : quoted) {
    // Runs over the quoted text, so backslashes added above are doubled too. A percent sign is
    // doubled because a single one starts a field code: 100% becomes 100%%, without quotes.
    value += c == '\\' ? std::string("\\\\") : c == '%' ? std::string("%%") : std::string(1, c);
  }
  return value;
}

// Program and screen are escaped separately, so that each stays one argument even with a space in
// it.
std::string TouchMapAutostartEntry(std::string_view program, std::string_view screen) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Quorix touch mapping\n"
         "Comment=Puts the touch panel's touches on its screen, also when it is plugged in again\n"
         "Exec=" +
         DesktopExecArgument(program) + " map --screen " + DesktopExecArgument(screen) +
         " --watch\n"
         "NoDisplay=true\n"
         "Terminal=false\n";
}

// ATTRS also looks at parent devices, which is needed because the USB ids belong to the USB device
// and not to its event node. WL_OUTPUT is the property that FindStackFindings compares with the
// panel's screen.
std::string WestonOutputRule(std::uint16_t vendorId, std::uint16_t productId,
                             const DesktopScreen& screen) {
  return "ACTION==\"add|change\", SUBSYSTEM==\"input\", KERNEL==\"event*\", "
         "ATTRS{idVendor}==\"" +
         Hex4(vendorId) + "\", ATTRS{idProduct}==\"" + Hex4(productId) + "\", ENV{WL_OUTPUT}=\"" +
         screen.connector + "\"\n";
}

// An InputClass applies when all its Match lines hold, so a device with the same USB ids that is
// not a touchscreen keeps its own matrix.
std::string XorgTouchMapSection(std::uint16_t vendorId, std::uint16_t productId,
                                const XMatrix& matrix) {
  return "Section \"InputClass\"\n"
         "  Identifier \"Quorix touch panel's screen\"\n"
         "  MatchUSBID \"" +
         Hex4(vendorId) + ":" + Hex4(productId) +
         "\"\n"
         "  MatchIsTouchscreen \"on\"\n"
         "  Option \"TransformationMatrix\" \"" +
         XMatrixArguments(matrix) +
         "\"\n"
         "EndSection\n";
}

// Returns two texts: the setting as group and key, then the command that writes it. KDE's groups
// take the ids in decimal, so 0x0eef appears as 3823, unlike the hex of the udev rule. Only the
// command needs shell quoting, as device names often hold spaces.
std::vector<std::string> KdeOutputSetting(std::uint16_t vendorId, std::uint16_t productId,
                                          std::string_view deviceName,
                                          const DesktopScreen& screen) {
  const std::string vendor = std::to_string(vendorId);
  const std::string product = std::to_string(productId);
  return {std::string(KDE_INPUT_CONFIG) + ": [Libinput][" + vendor + "][" + product + "][" +
              std::string(deviceName) + "] " + std::string(KDE_OUTPUT_KEY) + "=" +
              KdeOutputName(screen),
          "kwriteconfig6 --file " + std::string(KDE_INPUT_CONFIG) + " --group Libinput --group " +
              vendor + " --group " + product + " --group " + ShellWord(deviceName) + " --key " +
              std::string(KDE_OUTPUT_KEY) + " " + ShellWord(KdeOutputName(screen))};
}

std::string DrmConnectorName(std::string_view sysfsName) {
  if (!sysfsName.starts_with("card")) {
    return "";
  }
  std::size_t k = 4;
  while (k < sysfsName.size() && std::isdigit(static_cast<unsigned char>(sysfsName[k])) != 0) {
    ++k;
  }
  // Needs at least one digit, then a dash with something after it: "card0-DP-1" gives "DP-1",
  // while "card0" and "card-DP-1" give an empty string.
  if (k == 4 || k + 1 >= sysfsName.size() || sysfsName[k] != '-') {
    return "";
  }
  return std::string(sysfsName.substr(k + 1));
}

std::optional<XMatrix> ParseXMatrix(std::string_view text) {
  XMatrix matrix{};
  std::size_t count = 0;
  std::size_t at = 0;
  while (true) {
    while (at < text.size() && (text[at] == ' ' || text[at] == ',' || text[at] == '\t')) {
      ++at;
    }
    if (at == text.size()) {
      break;
    }
    // Tested before parsing, so one number too many is refused instead of written past the end of
    // the matrix.
    if (count == matrix.size()) {
      return std::nullopt;
    }
    double value = 0;
    // from_chars ignores the locale, so the decimal point is always a dot. It skips no leading
    // blanks, which is why the loop above does.
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc()) {
      return std::nullopt;
    }
    matrix[count++] = value;
    at = static_cast<std::size_t>(end - text.data());
  }
  // Too few numbers, an empty text included, are no matrix; the zeros left in the rest are never
  // returned.
  if (count != matrix.size()) {
    return std::nullopt;
  }
  return matrix;
}

// Sections with nothing set are left out, and the ordered JSON type keeps format and version at
// the top.
std::string TouchMapStateJson(const TouchMapState& state) {
  Json json = {{"format", STATE_FORMAT}, {"version", STATE_VERSION}};
  if (!state.xMatrices.empty()) {
    json["x11"] = Json::object();
    for (const auto& [name, matrix] : state.xMatrices) {
      json["x11"][name] = matrix;
    }
  }
  if (state.gnome) {
    json["gnome"] = {{"path", state.gnome->path}, {"output", state.gnome->output}};
  }
  if (state.sway) {
    // "inputs" is written even when it stays empty, because ParseTouchMapState refuses a sway
    // section without it.
    json["sway"] = {{"socket", state.sway->socket}, {"inputs", Json::object()}};
    for (const auto& [identifier, output] : state.sway->inputs) {
      json["sway"]["inputs"][identifier] = output;
    }
  }
  if (!state.kdeOutputs.empty()) {
    json["kde"] = Json::object();
    for (const auto& [name, output] : state.kdeOutputs) {
      json["kde"][name] = output;
    }
  }
  return json.dump(2) + "\n";
}

std::optional<TouchMapState> ParseTouchMapState(std::string_view text) {
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so ends in nullopt.
  const Json json = Json::parse(text, nullptr, false);
  if (!json.is_object() || json.value("format", "") != STATE_FORMAT || !json.contains("version") ||
      json["version"] != STATE_VERSION) {
    return std::nullopt;
  }
  // A missing section leaves its member empty, but one of the wrong shape rejects the whole text,
  // so a caller never gets half a state. The contains tests have to come first: operator[] on a
  // const object must not be given an absent key.
  TouchMapState state;
  if (json.contains("x11")) {
    if (!json["x11"].is_object()) {
      return std::nullopt;
    }
    for (const auto& [name, matrix] : json["x11"].items()) {
      if (!matrix.is_string()) {
        return std::nullopt;
      }
      state.xMatrices[name] = matrix.get<std::string>();
    }
  }
  if (json.contains("gnome")) {
    const Json& gnome = json["gnome"];
    if (!gnome.is_object() || !gnome.contains("path") || !gnome["path"].is_string() ||
        !gnome.contains("output") || !gnome["output"].is_string()) {
      return std::nullopt;
    }
    state.gnome =
        GnomeSavedOutput{gnome["path"].get<std::string>(), gnome["output"].get<std::string>()};
  }
  if (json.contains("sway")) {
    const Json& sway = json["sway"];
    if (!sway.is_object() || !sway.contains("socket") || !sway["socket"].is_string() ||
        !sway.contains("inputs") || !sway["inputs"].is_object()) {
      return std::nullopt;
    }
    SwaySetMap set{sway["socket"].get<std::string>(), {}};
    for (const auto& [identifier, output] : sway["inputs"].items()) {
      if (!output.is_string()) {
        return std::nullopt;
      }
      set.inputs[identifier] = output.get<std::string>();
    }
    // Set once all inputs have passed the string test.
    state.sway = std::move(set);
  }
  if (json.contains("kde")) {
    if (!json["kde"].is_object()) {
      return std::nullopt;
    }
    for (const auto& [name, output] : json["kde"].items()) {
      if (!output.is_string()) {
        return std::nullopt;
      }
      state.kdeOutputs[name] = output.get<std::string>();
    }
  }
  return state;
}

}  // namespace quorix
