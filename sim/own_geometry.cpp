#include "sim/own_geometry.h"

#include <cmath>

#include "sim/mounting.h"
#include "sim/sensor_optics.h"

namespace quorix::sim {

std::string GeometryFileText(const PanelConfig& config) {
  return "L=" + std::to_string(config.L1) + ", L'=" + std::to_string(GEOMETRY_LPRIME) +
         ", H=" + std::to_string(config.H1) + ", H'=" + std::to_string(GEOMETRY_HPRIME) + "\n";
}

OwnGeometry PanelOwnGeometry(const PanelConfig& config) {
  const Optics& o = config.optics;
  const SensorOptics left(Side::Left, o.nledL, 0.0, config.seed);
  const SensorOptics right(Side::Right, o.nledR, 0.0, config.seed);
  const double L1 = config.L1;
  const double far = L1 + GEOMETRY_LPRIME;
  OwnGeometry g;
  g.nledL = o.nledL;
  g.nledR = o.nledR;
  g.ledBaseL = left.PixelOfAngle(left.AngleOf({far, GEOMETRY_HPRIME}, L1)) - o.nledL;
  g.ledBaseR = right.PixelOfAngle(right.AngleOf({L1 - far, GEOMETRY_HPRIME}, L1)) - o.nledR;
  // Any screen size: the corners are the same points of the panel.
  constexpr int W = 1920;
  constexpr int H = 1080;
  const Mounting& m = config.mounting;
  const double r = o.fingerDiameter / 2.0;
  // The corner (cx, cy) of the screen, 0 or 1 each, and the finger resting in it.
  auto finger = [&](int cx, int cy) {
    const PointD corner = ScreenToPanel(m, cx * W, cy * H, W, H);
    const PointD inward = ScreenToPanel(m, W / 2.0, H / 2.0, W, H);
    const double dx = inward.x > corner.x ? r : -r;
    const double dy = inward.y > corner.y ? r : -r;
    return PointD{corner.x + dx, corner.y + dy};
  };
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
