#include "stack/expected_mapping.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace quorix {
namespace {

constexpr double MATRIX_TOLERANCE = 1e-4;
constexpr XMatrix IDENTITY = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Where the device's axes go on the screen. RandR turns the picture counter-clockwise; the
// panel turns with the monitor, so a quarter turn swaps the device's axes, and an axis that
// now runs against the screen's starts at the screen's far edge. A reflection mirrors the
// screen's axis after the turn.
struct Orientation {
  bool swapAxes = false;
  bool flipX = false;  // screen x runs from the right edge
  bool flipY = false;  // screen y runs from the bottom edge
};

Orientation OrientationOf(const DesktopScreen& screen) {
  Orientation o;
  switch (screen.rotation) {
    case ScreenRotation::Deg0:
      break;
    case ScreenRotation::Deg90:  // the device's top edge is on the screen's right
      o = {true, true, false};
      break;
    case ScreenRotation::Deg180:
      o = {false, true, true};
      break;
    case ScreenRotation::Deg270:  // the device's top edge is on the screen's left
      o = {true, false, true};
      break;
  }
  o.flipX ^= screen.reflectX;
  o.flipY ^= screen.reflectY;
  return o;
}

std::optional<XMatrix> ParseMatrix(std::string_view printed) {
  XMatrix m{};
  std::size_t count = 0;
  std::string text(printed);
  for (char& c : text) {
    if (c == ',') {
      c = ' ';
    }
  }
  const char* p = text.c_str();
  while (true) {
    while (*p == ' ' || *p == '\t' || *p == '\n') {
      ++p;
    }
    if (*p == '\0') {
      break;
    }
    char* end = nullptr;
    const double value = std::strtod(p, &end);
    if (end == p || !std::isfinite(value) || count == m.size() ||
        (*end != '\0' && *end != ' ' && *end != '\t' && *end != '\n')) {
      return std::nullopt;
    }
    m[count++] = value;
    p = end;
  }
  if (count != m.size()) {
    return std::nullopt;
  }
  return m;
}

bool Near(const XMatrix& a, const XMatrix& b) {
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (std::fabs(a[k] - b[k]) > MATRIX_TOLERANCE) {
      return false;
    }
  }
  return true;
}

std::string WithoutTrailingSpaces(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

bool SameIdentity(const EdidIdentity& identity, const std::vector<std::string>& output) {
  return WithoutTrailingSpaces(identity.vendor) == WithoutTrailingSpaces(output[0]) &&
         WithoutTrailingSpaces(identity.product) == WithoutTrailingSpaces(output[1]) &&
         WithoutTrailingSpaces(identity.serial) == WithoutTrailingSpaces(output[2]);
}

MappingCheck Unset(const Desktop& desktop, const DesktopScreen& panelScreen) {
  if (desktop.screens.size() <= 1) {
    return {MappingVerdict::Right, panelScreen.connector};
  }
  return {MappingVerdict::DefaultOutput, ""};
}

// The verdict for a setting that names `named` (nullptr when no screen of the desktop).
MappingCheck Named(const DesktopScreen* named, const DesktopScreen& panelScreen,
                   std::string unknownName) {
  if (named == nullptr) {
    return {MappingVerdict::UnknownScreen, std::move(unknownName)};
  }
  if (named->connector == panelScreen.connector) {
    return {MappingVerdict::Right, named->connector};
  }
  return {MappingVerdict::OtherScreen, named->connector};
}

void AppendGVariantString(std::string& out, std::string_view text) {
  out += '\'';
  for (const char c : text) {
    switch (c) {
      case '\'':
        out += "\\'";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\a':
        out += "\\a";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\v':
        out += "\\v";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '\'';
}

}  // namespace

XMatrix XMapToOutputMatrix(const Desktop& desktop, const DesktopScreen& screen) {
  if (desktop.rootWidth <= 0 || desktop.rootHeight <= 0) {
    return IDENTITY;
  }
  const double x = static_cast<double>(screen.x) / desktop.rootWidth;
  const double y = static_cast<double>(screen.y) / desktop.rootHeight;
  const double w = static_cast<double>(screen.width) / desktop.rootWidth;
  const double h = static_cast<double>(screen.height) / desktop.rootHeight;
  const Orientation o = OrientationOf(screen);

  XMatrix m = IDENTITY;
  // Row 0 gives the root's x, row 1 its y; each takes one device axis (column 0 or 1).
  const std::size_t xColumn = o.swapAxes ? 1 : 0;
  const std::size_t yColumn = o.swapAxes ? 0 : 1;
  m[0] = 0;
  m[4] = 0;
  m[xColumn] = o.flipX ? -w : w;
  m[2] = o.flipX ? x + w : x;
  m[3 + yColumn] = o.flipY ? -h : h;
  m[5] = o.flipY ? y + h : y;
  return m;
}

std::string XMatrixArguments(const XMatrix& matrix) {
  std::string out;
  for (const double value : matrix) {
    char number[32];
    std::snprintf(number, sizeof number, "%.9g", value == 0 ? 0.0 : value);  // no "-0"
    out += (out.empty() ? "" : " ") + std::string(number);
  }
  return out;
}

std::string GnomeOutputValue(const EdidIdentity& identity) {
  std::string out = "[";
  AppendGVariantString(out, identity.vendor);
  out += ", ";
  AppendGVariantString(out, identity.product);
  out += ", ";
  AppendGVariantString(out, identity.serial);
  out += "]";
  return out;
}

std::string KdeOutputName(const DesktopScreen& screen) {
  return screen.connector;
}

std::string SwayInputIdentifier(std::uint16_t vendorId, std::uint16_t productId,
                                std::string_view deviceName) {
  constexpr std::string_view whiteSpace = " \f\n\r\t\v";
  const std::size_t first = deviceName.find_first_not_of(whiteSpace);
  std::string name;
  if (first != std::string_view::npos) {
    const std::size_t last = deviceName.find_last_not_of(whiteSpace);
    name = deviceName.substr(first, last - first + 1);
  }
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f) {
      c = '_';
    }
  }
  return std::to_string(vendorId) + ":" + std::to_string(productId) + ":" + name;
}

std::string SwayMapToOutputLine(std::string_view identifier, const DesktopScreen& screen) {
  return "input \"" + std::string(identifier) + "\" map_to_output " + screen.connector;
}

std::string WestonOutputProperty(const DesktopScreen& screen) {
  return "WL_OUTPUT=" + screen.connector;
}

MappingCheck CheckXMatrix(std::string_view printed, const Desktop& desktop,
                          const DesktopScreen& panelScreen) {
  const std::optional<XMatrix> set = ParseMatrix(printed);
  if (!set) {
    return {MappingVerdict::Other, ""};
  }
  // The panel's own mapping first: with one screen over the whole root window, or a clone of
  // the panel's screen, it is the identity or another screen's mapping as well.
  if (Near(*set, XMapToOutputMatrix(desktop, panelScreen))) {
    return {MappingVerdict::Right, panelScreen.connector};
  }
  if (Near(*set, IDENTITY)) {
    if (desktop.screens.size() <= 1) {
      return {MappingVerdict::Right, panelScreen.connector};
    }
    return {MappingVerdict::SpreadOverDesktop, ""};
  }
  for (const DesktopScreen& s : desktop.screens) {
    if (Near(*set, XMapToOutputMatrix(desktop, s))) {
      return {MappingVerdict::OtherScreen, s.connector};
    }
  }
  return {MappingVerdict::Other, ""};
}

MappingCheck CheckGnomeOutput(const std::vector<std::string>& output, const Desktop& desktop,
                              const DesktopScreen& panelScreen) {
  if (output.size() < 3 || (output[0].empty() && output[1].empty() && output[2].empty())) {
    return Unset(desktop, panelScreen);
  }
  std::vector<const DesktopScreen*> matches;
  for (const DesktopScreen& s : desktop.screens) {
    if (SameIdentity(s.identity, output)) {
      matches.push_back(&s);
    }
  }
  // Identical monitors (same EDID): the fourth string, when set, names the connector.
  if (matches.size() > 1 && output.size() >= 4 && !output[3].empty()) {
    std::erase_if(matches, [&](const DesktopScreen* s) { return s->connector != output[3]; });
  }
  const DesktopScreen* named = matches.empty() ? nullptr : matches.front();
  for (const DesktopScreen* s : matches) {
    if (s->connector == panelScreen.connector) {
      named = s;  // identical monitors left undistinguished: the panel's is among them
    }
  }
  return Named(named, panelScreen, output[0] + " " + output[1] + " " + output[2]);
}

MappingCheck CheckOutputName(std::string_view name, const Desktop& desktop,
                             const DesktopScreen& panelScreen) {
  if (name.empty()) {
    return Unset(desktop, panelScreen);
  }
  const DesktopScreen* named = nullptr;
  for (const DesktopScreen& s : desktop.screens) {
    if (s.connector == name) {
      named = &s;
    }
  }
  return Named(named, panelScreen, std::string(name));
}

}  // namespace quorix
