// How a realistic virtual panel is built and mounted: its optics (true lens offsets, finger
// width, LED light, sensor noise) and how its touch area lies over the screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorix::sim {

// Where the screen image lies in the panel when the panel is mounted straight: a 16:9 area of
// 4300 x 2420 panel units centred at (2400, 1450), between the two sensors at (0, 0) and
// (4800, 0).
inline constexpr double NOMINAL_CENTRE_X = 2400.0;
inline constexpr double NOMINAL_CENTRE_Y = 1450.0;
inline constexpr double NOMINAL_HALF_WIDTH = 2150.0;
inline constexpr double NOMINAL_HALF_HEIGHT = 1210.0;

// The touch area over the screen. A screen point (u, v), normalised to -1 .. 1 from the screen's
// centre, is first keystoned to (u, v) / (1 + keystone * v), then scaled to the nominal area
// times (scaleX, scaleY), rotated by rotationDeg (clockwise on the screen, as y runs down) and
// shifted by (offsetX, offsetY) panel units.
struct Mounting {
  double scaleX = 1.0;
  double scaleY = 1.0;
  double offsetX = 0.0;
  double offsetY = 0.0;
  double rotationDeg = 0.0;
  double keystone = 0.0;
};

struct Optics {
  // Pixel p of a sensor looks along lens-table index p - nled: the panel's own offsets.
  std::int32_t nledL = 52;
  std::int32_t nledR = 37;
  // Diameter of a fingertip, panel units (about 9 mm).
  double fingerDiameter = 90.0;
  // Standard deviation of the sensor noise, as a fraction of each pixel's light value.
  double noise = 0.01;
  // How much the LED light varies along a sensor: 0 flat, 0.3 for +-30 %.
  double ledUnevenness = 0.3;
};

struct PanelConfig {
  std::uint64_t seed = 1;
  Mounting mounting;
  Optics optics;
  // The offsets the panel reports (and triangulates with) until the host stores others; a
  // factory-set panel reports its true ones.
  std::int32_t storedNledL = 52;
  std::int32_t storedNledR = 37;
  // Set by `stored=`: the stored offsets no longer follow `nled=`, whichever comes first.
  bool storedGiven = false;
  // The panel's sensor distance and touch-area height, panel units.
  std::int32_t L1 = 4800;
  std::int32_t H1 = 2850;
};

// Sets one key of a `key=value` setting: rotate=DEG, keystone=K, scale=S, scalex=S, scaley=S,
// offset=DX,DY, noise=SIGMA, finger=D, uneven=U, nled=L,R (the true offsets; the stored ones
// follow unless given), stored=L,R. Returns false for an unknown key or a malformed value and
// leaves the configuration as it was.
bool SetPanelKey(PanelConfig& config, std::string_view key, std::string_view value);

// Parses `key=value` into SetPanelKey.
bool SetPanelSetting(PanelConfig& config, std::string_view setting);

// The desktop demonstration's panel: keystoned, scaled and shifted up, so that calibrating
// visibly matters, but level with the sensors and centred between them, so that the geometry
// file describes it (GeometryFileText: "L=4800, L'=-295, H=2850, H'=170") and the LED setup can
// measure it.
PanelConfig DemoPanelConfig();

}  // namespace quorix::sim
