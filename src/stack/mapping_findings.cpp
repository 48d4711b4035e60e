/*
 * Compares the screen that X, sway or GNOME sends the panel's touches to with the panel's own
 * screen, and sorts the results into findings, with a command to run, and lines of what is right.
 * Text from the desktop is parsed first: sway's outputs and config, GNOME's printed string list. X
 * matrices and GNOME's strings are then judged by the checks of expected_mapping.h, while sway's
 * output names are compared here. When the panel's screen is not known, most of the comparison
 * falls away and what is set is reported as it stands. Nothing is kept between calls.
 */
#include "stack/mapping_findings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "stack/expected_mapping.h"

namespace quorix {

// The result points into the desktop's own list, so it holds only while that list lives unchanged.
// An empty name finds nothing, even beside a screen whose connector is empty, as ParseSwayOutputs
// makes for an output without a name.
const DesktopScreen* ScreenNamed(const Desktop& desktop, std::string_view name) {
  for (const DesktopScreen& s : desktop.screens) {
    if (!name.empty() && s.connector == name) {
      return &s;
    }
  }
  return nullptr;
}

std::string ScreenList(const Desktop& desktop) {
  std::string text;
  for (const DesktopScreen& s : desktop.screens) {
    text += (text.empty() ? "" : ", ") + s.connector;
  }
  return text;
}

namespace {

std::string DeviceLabel(const PanelXInputDevice& d) {
  return "X input device " + std::to_string(d.id) + " (" + d.name + ", " + d.node + ")";
}

constexpr const char* X_WHERE =
    "the X session: xinput, the desktop's touchscreen mapping, or an InputClass section in "
    "/etc/X11/xorg.conf.d";

// The undo given here resets the property to the identity. CheckTransformation replaces it with
// the map command, since with the screens known a mapping to one of them is wanted and not the
// identity.
StackFinding MatrixFinding(const PanelXInputDevice& d, std::string_view property,
                           const std::string& value) {
  const std::string name(property);
  return {"X input property \"" + name + "\" = " + value + " on device " + std::to_string(d.id) +
              " (" + d.name + ", " + d.node + ")",
          X_WHERE,
          "xinput set-prop " + std::to_string(d.id) + " \"" + name +
              "\" 1 0 0 0 1 0 0 0 1, and remove what sets it at login"};
}

// The transformation matrix against the screens: a finding, or a line of what is right.
void CheckTransformation(const PanelXInputDevice& d, const DesktopContext& context,
                         MappingFindings& out) {
  // The caller must have checked that the desktop is set and has a screen.
  const Desktop& desktop = *context.desktop;
  const DesktopScreen* panel = ScreenNamed(desktop, context.panelScreen);
  const std::string fix = MapCommand(context);
  if (panel == nullptr) {
    // Which screen is the panel's is not known: a mapping to one screen is reported as such.
    for (const DesktopScreen& s : desktop.screens) {
      // The first screen that fits is named, so of two clones it is the one listed first. A screen
      // that covers the whole root window fits the identity too, which is why this search comes
      // before the test for touches spread over the desktop.
      if (CheckXMatrix(d.transformation, desktop, s).verdict == MappingVerdict::Right) {
        out.right.push_back(DeviceLabel(d) + ": mapped to " + s.connector);
        return;
      }
    }
    if (IsIdentityMatrix(d.transformation) && desktop.screens.size() > 1) {
      out.findings.push_back(
          {DeviceLabel(d) + ": its touches are spread over the whole desktop of " +
               std::to_string(desktop.screens.size()) + " screens (" + ScreenList(desktop) + ")",
           "the X session: nothing maps the panel to its screen", fix});
      return;
    }
    // The matrix fits no screen, so its raw numbers are shown.
    StackFinding f = MatrixFinding(d, X_TRANSFORMATION_MATRIX, d.transformation);
    f.undo = fix;
    out.findings.push_back(std::move(f));
    return;
  }
  const MappingCheck check = CheckXMatrix(d.transformation, desktop, *panel);
  StackFinding f;
  switch (check.verdict) {
    case MappingVerdict::Right:
      out.right.push_back(DeviceLabel(d) + ": mapped to " + panel->connector +
                          ", the panel's screen");
      return;
    case MappingVerdict::SpreadOverDesktop:
      f = {DeviceLabel(d) + ": its touches are spread over the whole desktop of " +
               std::to_string(desktop.screens.size()) + " screens (" + ScreenList(desktop) +
               "), not only the panel's screen " + panel->connector,
           "the X session: nothing maps the panel to its screen", fix};
      break;
    case MappingVerdict::OtherScreen:
      f = {DeviceLabel(d) + ": mapped to " + check.screen + ", not the panel's screen " +
               panel->connector,
           X_WHERE, fix};
      break;
    // CheckXMatrix gives neither of the first two verdicts; they stand here so that the switch
    // covers the whole enum. Other is a matrix that fits no screen or is not nine numbers, shown
    // as it was printed.
    case MappingVerdict::DefaultOutput:
    case MappingVerdict::UnknownScreen:
    case MappingVerdict::Other:
      f = MatrixFinding(d, X_TRANSFORMATION_MATRIX, d.transformation);
      f.undo = fix;
      break;
  }
  // The panel's screen is known on this path, so the command in the finding names a real connector
  // and not the NAME placeholder.
  f.mapFixes = true;
  out.findings.push_back(std::move(f));
}

// The carriage return is here so that a config with CRLF line ends reads the same; line feeds are
// already gone, as the text is split at them.
constexpr std::string_view SPACES = " \t\r";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(SPACES);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(SPACES) - first + 1);
}

// The words of a config line; a word in double quotes may hold spaces.
std::vector<std::string> ConfigWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t k = 0;
  while (k < line.size()) {
    k = line.find_first_not_of(SPACES, k);
    if (k == std::string_view::npos) {
      break;
    }
    std::string word;
    // Quotes are dropped from the word and a backslash has no meaning inside them: input "1:2:A B"
    // { gives the three words input, 1:2:A B and {. A quote further inside an unquoted word is
    // kept as a plain character.
    if (line[k] == '"' || line[k] == '\'') {
      const char quote = line[k++];
      while (k < line.size() && line[k] != quote) {
        word += line[k++];
      }
      // Steps over the closing quote. When the quote is never closed, k ends one past the line's
      // size and the outer loop stops.
      ++k;
    } else {
      while (k < line.size() && SPACES.find(line[k]) == std::string_view::npos) {
        word += line[k++];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

// How closely an input line's identifier names the device: 3 by its identifier, 2 by
// "type:touch", 1 by "*", 0 not at all.
int Closeness(std::string_view named, std::string_view identifier) {
  if (named == identifier) {
    return 3;
  }
  return named == "type:touch" ? 2 : named == "*" ? 1 : 0;
}

}  // namespace

// Reads the config line by line, taking both the one-line form and the block form of an input
// command. The closest identifier wins wherever it stands, and among equally close ones the last.
// With "input type:touch map_to_output DP-1" followed by "input * map_to_output DP-2", closeness 2
// is found first and 1 does not replace it, so the result is DP-1.
std::optional<SwayConfigMap> SwayConfigMapping(std::string_view config,
                                               std::string_view identifier) {
  std::optional<SwayConfigMap> found;
  int foundCloseness = 0;
  std::string block;  // the identifier of the input block the line is in
  std::size_t at = 0;
  while (at < config.size()) {
    std::size_t end = config.find('\n', at);
    // A last line without a line feed runs to the end of the text; the next start then lies past
    // the end and the loop finishes.
    end = end == std::string_view::npos ? config.size() : end;
    const std::string_view line = Trim(config.substr(at, end - at));
    at = end + 1;
    if (line.empty() || line.front() == '#') {
      continue;
    }
    std::vector<std::string> words = ConfigWords(line);
    if (!block.empty() && words.size() == 1 && words[0] == "}") {
      block.clear();
      continue;
    }
    std::string named = block;
    if (block.empty()) {
      // A block is recognised only with its opening brace on the same line as the identifier.
      if (words.size() == 3 && words[0] == "input" && words[2] == "{") {
        block = words[1];
        continue;
      }
      // Outside a block, the shortest line of use has four words: input, the identifier,
      // map_to_output and the output.
      if (words.size() < 4 || words[0] != "input") {
        continue;
      }
      named = words[1];
      // With the first two words gone, a one-line command looks like a line inside a block, and
      // the test below serves both.
      words.erase(words.begin(), words.begin() + 2);
    }
    const int closeness = Closeness(named, identifier);
    // Starting from a closeness of 0, the >= lets a later line replace an earlier one that is
    // equally close.
    if (words.size() == 2 && words[0] == "map_to_output" && closeness > 0 &&
        closeness >= foundCloseness) {
      found = SwayConfigMap{words[1], std::string(line)};
      foundCloseness = closeness;
    }
  }
  return found;
}

std::optional<std::string> SwayConfigText(std::string_view json) {
  // Malformed text parses to a discarded value instead of throwing, and a discarded value is no
  // object.
  const nlohmann::json answer = nlohmann::json::parse(json, nullptr, false);
  if (!answer.is_object() || !answer.contains("config") || !answer["config"].is_string()) {
    return std::nullopt;
  }
  return answer["config"].get<std::string>();
}

// Nothing means the answer was no JSON array. An array without an active output gives a desktop
// with no screens, which the findings treat as screens not known.
std::optional<Desktop> ParseSwayOutputs(std::string_view json) {
  const nlohmann::json outputs = nlohmann::json::parse(json, nullptr, false);
  if (!outputs.is_array()) {
    return std::nullopt;
  }
  Desktop desktop;
  for (const nlohmann::json& o : outputs) {
    // An output that does not say it is active counts as inactive and is left out, so it adds
    // nothing to the screen count or the root's size.
    if (!o.is_object() || !o.value("active", false) || !o.contains("rect") ||
        !o["rect"].is_object()) {
      continue;
    }
    const nlohmann::json& r = o["rect"];
    DesktopScreen s;
    s.connector = o.value("name", "");
    s.x = r.value("x", 0);
    s.y = r.value("y", 0);
    s.width = r.value("width", 0);
    s.height = r.value("height", 0);
    s.scale = o.value("scale", 1.0);
    desktop.screens.push_back(s);
    // The root reaches to the furthest right and bottom edges. For 1920x1080 at 0,0 and 1280x1024
    // at 1920,0 the width is max(1920, 1920 + 1280) = 3200 and the height max(1080, 1024) = 1080.
    desktop.rootWidth = std::max(desktop.rootWidth, s.x + s.width);
    desktop.rootHeight = std::max(desktop.rootHeight, s.y + s.height);
  }
  return desktop;
}

MappingFindings FindSwayMappingFindings(const SwayMappingView& sway,
                                        const DesktopContext& context) {
  MappingFindings out;
  const bool screensKnown = context.desktop && !context.desktop->screens.empty();
  const DesktopScreen* panel =
      screensKnown ? ScreenNamed(*context.desktop, context.panelScreen) : nullptr;
  const std::string fix = MapCommand(context);
  std::vector<std::string> seen;
  for (const std::string& id : sway.identifiers) {
    // Devices with the same vendor, product and name share one identifier, and sway's setting goes
    // by it, so a repeat would only report the same thing twice.
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
      continue;
    }
    seen.push_back(id);
    const std::string label = "sway input " + id;
    std::string output;
    std::string where;
    // A setting made at run time hides the config, which is then not searched for this device.
    if (const auto set = sway.runTime.find(id); set != sway.runTime.end()) {
      output = set->second;
      where = "sway, set while it runs (quorix-ctl map, or swaymsg input " + id + " map_to_output)";
    } else if (!sway.config) {
      // With neither a run-time setting nor a config to read, nothing can be said of this device,
      // so it gets no line at all.
      continue;
    } else if (const auto line = SwayConfigMapping(*sway.config, id)) {
      output = line->output;
      where = "sway's config: " + line->line;
    }
    // The output is still empty when the config was read but has no line for the device; "*"
    // stands for all outputs together. Either matters only with two or more screens, so a single
    // or unknown screen is passed over without a line.
    if (output.empty() || output == "*") {
      if (!screensKnown || context.desktop->screens.size() < 2) {
        continue;
      }
      out.findings.push_back(
          {label + ": its touches are spread over the whole desktop of " +
               std::to_string(context.desktop->screens.size()) + " screens (" +
               ScreenList(*context.desktop) + ")" +
               (panel != nullptr ? ", not only the panel's screen " + panel->connector : ""),
           output.empty() ? "sway: nothing maps the panel to its screen" : where, fix, true});
      continue;
    }
    // There is no panel's screen to compare with, so the mapping is only stated.
    if (!screensKnown || panel == nullptr) {
      out.right.push_back(label + ": mapped to " + output);
      continue;
    }
    if (output == panel->connector) {
      out.right.push_back(label + ": mapped to " + output + ", the panel's screen");
      continue;
    }
    const std::string other = ScreenNamed(*context.desktop, output) != nullptr
                                  ? output
                                  : output + " (an output sway does not have)";
    out.findings.push_back(
        {label + ": mapped to " + other + ", not the panel's screen " + panel->connector, where,
         fix, true});
  }
  return out;
}

std::string MapCommand(const DesktopContext& context) {
  // The panel's screen goes into the command only when the desktop has it. A name that is empty or
  // matches no connector gives the NAME form, with the choices listed when the screens are known.
  if (context.desktop && ScreenNamed(*context.desktop, context.panelScreen) != nullptr) {
    return "quorix-ctl map --screen " + context.panelScreen;
  }
  if (context.desktop && !context.desktop->screens.empty()) {
    return "quorix-ctl map --screen NAME, NAME the panel's screen (" +
           ScreenList(*context.desktop) + ")";
  }
  return "quorix-ctl map --screen NAME, NAME the panel's screen";
}

MappingFindings FindXMappingFindings(const std::vector<PanelXInputDevice>& devices,
                                     const DesktopContext& context) {
  MappingFindings out;
  for (const PanelXInputDevice& d : devices) {
    if (!d.transformation.empty()) {
      // Without screens there is nothing to compute an expected matrix from, so any matrix other
      // than the identity is a finding, and its undo stays the reset to the identity.
      if (context.desktop && !context.desktop->screens.empty()) {
        CheckTransformation(d, context, out);
      } else if (!IsIdentityMatrix(d.transformation)) {
        out.findings.push_back(MatrixFinding(d, X_TRANSFORMATION_MATRIX, d.transformation));
      }
    }
    // The calibration is judged apart from the transformation and without regard to screens, so
    // one device can give two findings.
    if (!d.libinputCalibration.empty() && !IsIdentityMatrix(d.libinputCalibration)) {
      out.findings.push_back(MatrixFinding(d, X_LIBINPUT_CALIBRATION, d.libinputCalibration));
    }
  }
  return out;
}

// Reads the printed form of a string array, such as ['A', 'B', 'C']. An empty array gives an empty
// list, while text that is no such array gives nothing.
std::optional<std::vector<std::string>> ParseGVariantStrings(std::string_view printed) {
  std::size_t p = printed.find_first_not_of(" \t\n");
  if (p == std::string_view::npos) {
    return std::nullopt;
  }
  printed.remove_prefix(p);
  // GVariant prints an empty array with its type in front, "@as []", as its elements cannot show
  // it.
  if (printed.starts_with("@as ")) {
    printed.remove_prefix(4);
  }
  if (printed.empty() || printed.front() != '[') {
    return std::nullopt;
  }
  std::vector<std::string> strings;
  std::size_t k = 1;
  auto skipSpaces = [&] {
    while (k < printed.size() && (printed[k] == ' ' || printed[k] == '\t')) {
      ++k;
    }
  };
  skipSpaces();
  if (k < printed.size() && printed[k] == ']') {
    return strings;
  }
  while (k < printed.size()) {
    skipSpaces();
    if (k >= printed.size() || (printed[k] != '\'' && printed[k] != '"')) {
      return std::nullopt;
    }
    const char quote = printed[k++];
    std::string text;
    while (k < printed.size() && printed[k] != quote) {
      // The character after a backslash is taken without being compared with the quote, so an
      // escaped quote does not end the string: 'A\'B' gives A'B.
      if (printed[k] == '\\' && k + 1 < printed.size()) {
        ++k;
      }
      text += printed[k++];
    }
    // The text ended before the closing quote.
    if (k >= printed.size()) {
      return std::nullopt;
    }
    ++k;  // the closing quote
    strings.push_back(std::move(text));
    skipSpaces();
    // A comma must be followed by another string: in ['A', ] the next round meets the bracket
    // where a quote is needed and gives nothing.
    if (k < printed.size() && printed[k] == ',') {
      ++k;
      continue;
    }
    if (k < printed.size() && printed[k] == ']') {
      return strings;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

MappingFindings FindGnomeMappingFindings(std::string_view printedOutput, std::string_view path,
                                         const DesktopContext& context) {
  MappingFindings out;
  const std::optional<std::vector<std::string>> output = ParseGVariantStrings(printedOutput);
  bool named = false;
  // Output that could not be parsed is read as an empty list here, so it ends as no monitor set,
  // like a list of empty strings. Once a name is found, the parsed list is sure to exist, which
  // the later dereference relies on.
  for (const std::string& s : output.value_or(std::vector<std::string>{})) {
    named = named || !s.empty();
  }
  const std::string key =
      std::string(GNOME_TOUCHSCREEN_SCHEMA) + ":" + std::string(path) + " output";
  if (!named) {
    // Noted as right and not as a finding, however many screens there are.
    out.right.push_back("GNOME: no monitor set for the panel's touches");
    return out;
  }
  const std::string shown(printedOutput);
  const DesktopScreen* panel =
      context.desktop ? ScreenNamed(*context.desktop, context.panelScreen) : nullptr;
  bool identitiesKnown = false;
  if (context.desktop) {
    for (const DesktopScreen& s : context.desktop->screens) {
      // One screen with a vendor is enough to compare. If none had one, a monitor that is present
      // would match nothing and be reported as one the desktop lacks.
      identitiesKnown = identitiesKnown || !s.identity.vendor.empty();
    }
  }
  if (panel == nullptr || !identitiesKnown) {
    out.right.push_back("GNOME maps the panel's touches to the monitor " + shown +
                        " (not compared: the panel's screen or the monitors' identities are "
                        "not known)");
    return out;
  }
  const MappingCheck check = CheckGnomeOutput(*output, *context.desktop, *panel);
  if (check.verdict == MappingVerdict::Right) {
    out.right.push_back("GNOME: mapped to " + panel->connector + ", the panel's screen");
    return out;
  }
  const std::string where = "GNOME's settings (Settings, Displays, or gsettings " + key + ")";
  const std::string to = check.verdict == MappingVerdict::OtherScreen
                             ? check.screen
                             : "a monitor this desktop does not have";
  out.findings.push_back({"GNOME maps the panel's touches to the monitor " + shown + " (" + to +
                              "), not the panel's screen " + panel->connector,
                          where, MapCommand(context), true});
  return out;
}

}  // namespace quorix
