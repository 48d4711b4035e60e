/*
 * Turns textual settings into a PanelConfig. A setting is split at its equals sign, its key picks
 * the field, and small parsers check the whole value before anything is stored, so a refused
 * setting changes nothing. Settings apply in call order, with later ones overwriting earlier ones,
 * except that explicitly stored offsets stop following the true ones.
 */
#include "sim/panel_config.h"

#include <charconv>
#include <cmath>

namespace quorix::sim {
namespace {

bool ParseDouble(std::string_view text, double& out) {
  if (text.empty()) {
    return false;
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Requiring the end of the text refuses trailing characters, as in "1.5x". The finiteness test
  // is needed because from_chars also accepts "inf" and "nan".
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
    return false;
  }
  out = value;
  return true;
}

bool ParseInt(std::string_view text, std::int32_t& out) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Offsets outside -1000 .. 1000 are refused, and so is "12.5", where parsing stops at the point.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < -1000 ||
      value > 1000) {
    return false;
  }
  out = value;
  return true;
}

// Both halves are parsed into locals first, so a bad second number cannot leave the first one
// stored. "1,2,3" fails because the second half is "2,3".
template <typename T, typename Parse>
bool ParsePair(std::string_view text, T& first, T& second, Parse parse) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) {
    return false;
  }
  T a{};
  T b{};
  if (!parse(text.substr(0, comma), a) || !parse(text.substr(comma + 1), b)) {
    return false;
  }
  first = a;
  second = b;
  return true;
}

// A number within low .. high.
bool ParseBounded(std::string_view text, double low, double high, double& out) {
  double value = 0.0;
  if (!ParseDouble(text, value) || value < low || value > high) {
    return false;
  }
  out = value;
  return true;
}

}  // namespace

bool SetPanelKey(PanelConfig& config, std::string_view key, std::string_view value) {
  Mounting& m = config.mounting;
  Optics& o = config.optics;
  if (key == "rotate") {
    return ParseBounded(value, -45.0, 45.0, m.rotationDeg);
  }
  if (key == "keystone") {
    return ParseBounded(value, -0.5, 0.5, m.keystone);
  }
  if (key == "scale") {
    // One number sets both axes; a later scalex or scaley still overrides its own.
    double s = 0.0;
    if (!ParseBounded(value, 0.1, 10.0, s)) {
      return false;
    }
    m.scaleX = s;
    m.scaleY = s;
    return true;
  }
  if (key == "scalex") {
    return ParseBounded(value, 0.1, 10.0, m.scaleX);
  }
  if (key == "scaley") {
    return ParseBounded(value, 0.1, 10.0, m.scaleY);
  }
  if (key == "offset") {
    double dx = 0.0;
    double dy = 0.0;
    auto bounded = [](std::string_view t, double& v) { return ParseBounded(t, -5000, 5000, v); };
    if (!ParsePair(value, dx, dy, bounded)) {
      return false;
    }
    m.offsetX = dx;
    m.offsetY = dy;
    return true;
  }
  if (key == "noise") {
    return ParseBounded(value, 0.0, 0.2, o.noise);
  }
  if (key == "finger") {
    return ParseBounded(value, 1.0, 1000.0, o.fingerDiameter);
  }
  if (key == "uneven") {
    return ParseBounded(value, 0.0, 0.6, o.ledUnevenness);
  }
  if (key == "nled") {
    if (!ParsePair(value, o.nledL, o.nledR, ParseInt)) {
      return false;
    }
    // After "stored=40,30", "nled=60,50" moves only the true offsets; without it both pairs become
    // 60 and 50.
    if (!config.storedGiven) {
      config.storedNledL = o.nledL;
      config.storedNledR = o.nledR;
    }
    return true;
  }
  if (key == "stored") {
    if (!ParsePair(value, config.storedNledL, config.storedNledR, ParseInt)) {
      return false;
    }
    config.storedGiven = true;
    return true;
  }
  return false;
}

bool SetPanelSetting(PanelConfig& config, std::string_view setting) {
  const std::size_t equals = setting.find('=');
  if (equals == std::string_view::npos) {
    return false;
  }
  return SetPanelKey(config, setting.substr(0, equals), setting.substr(equals + 1));
}

PanelConfig DemoPanelConfig() {
  PanelConfig config;
  // At the top edge the keystone divisor is 0.97, which cancels scaleX and keeps the half width at
  // 2150. The edge lies at 1450 - 40 - 1210 * 1.03 / 0.97, about 125; a fingertip radius of 45
  // makes H' 170.
  config.mounting.keystone = 0.03;
  config.mounting.scaleX = 0.97;
  config.mounting.scaleY = 1.03;
  config.mounting.offsetY = -40.0;
  return config;
}

}  // namespace quorix::sim
