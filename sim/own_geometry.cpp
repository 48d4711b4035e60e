#include "sim/own_geometry.h"

#include <cmath>

#include "sim/mounting.h"
#include "sim/sensor_optics.h"

namespace quorix::sim {

namespace {

// Any screen size: the corners are the same points of the panel.
constexpr int SCREEN_W = 1920;
constexpr int SCREEN_H = 1080;
// The fingertip of the geometry file, 90 units across.
constexpr double FINGERTIP_RADIUS = 45.0;

// The centre of a finger of radius r resting in the corner (cx, cy), 0 or 1 each, of the screen.
PointD FingerInCorner(const Mounting& m, int cx, int cy, double r) {
  const PointD corner = ScreenToPanel(m, cx * SCREEN_W, cy * SCREEN_H, SCREEN_W, SCREEN_H);
  const PointD inward = ScreenToPanel(m, SCREEN_W / 2.0, SCREEN_H / 2.0, SCREEN_W, SCREEN_H);
  const double dx = inward.x > corner.x ? r : -r;
  const double dy = inward.y > corner.y ? r : -r;
  return PointD{corner.x + dx, corner.y + dy};
}

}  // namespace

GeometryFile MountedGeometry(const PanelConfig& config) {
  const PointD leftTop = FingerInCorner(config.mounting, 0, 0, FINGERTIP_RADIUS);
  const PointD rightTop = FingerInCorner(config.mounting, 1, 0, FINGERTIP_RADIUS);
  // Distance from each sensor to the far top fingertip along and across the sensors' line.
  const double along = (rightTop.x + (config.L1 - leftTop.x)) / 2.0;
  const double across = (rightTop.y + leftTop.y) / 2.0;
  return {static_cast<std::int32_t>(std::lround(along - config.L1)),
          static_cast<std::int32_t>(std::lround(across))};
}

std::string GeometryFileText(const PanelConfig& config) {
  const GeometryFile file = MountedGeometry(config);
  return "L=" + std::to_string(config.L1) + ", L'=" + std::to_string(file.Lprime) +
         ", H=" + std::to_string(config.H1) + ", H'=" + std::to_string(file.Hprime) + "\n";
}

OwnGeometry PanelOwnGeometry(const PanelConfig& config) {
  const Optics& o = config.optics;
  const SensorOptics left(Side::Left, o.nledL, 0.0, config.seed);
  const SensorOptics right(Side::Right, o.nledR, 0.0, config.seed);
  const double L1 = config.L1;
  const GeometryFile file = MountedGeometry(config);
  const double far = L1 + file.Lprime;
  OwnGeometry g;
  g.nledL = o.nledL;
  g.nledR = o.nledR;
  g.ledBaseL =
      left.PixelOfAngle(left.AngleOf({far, static_cast<double>(file.Hprime)}, L1)) - o.nledL;
  g.ledBaseR =
      right.PixelOfAngle(right.AngleOf({L1 - far, static_cast<double>(file.Hprime)}, L1)) - o.nledR;
  const double r = o.fingerDiameter / 2.0;
  auto finger = [&](int cx, int cy) { return FingerInCorner(config.mounting, cx, cy, r); };
  // The pixel of the finger's edge on the steeper (+1) or shallower (-1) side of its centre.
  auto edge = [&](const SensorOptics& sensor, PointD p, int side) {
    const double dx = &sensor == &left ? p.x : L1 - p.x;
    const double half = std::asin(r / std::hypot(dx, p.y));
    return sensor.PixelOfAngle(sensor.AngleOf(p, L1) + side * half);
  };
  g.lStart = edge(left, finger(1, 0), +1);
  g.lEnd = edge(left, finger(0, 1), -1);
  g.rStart = edge(right, finger(1, 1), -1);
  g.rEnd = edge(right, finger(0, 0), +1);
  return g;
}

}  // namespace quorix::sim
