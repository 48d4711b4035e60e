/*
 * Converts between screen pixels and panel units through coordinates normalised to the screen's
 * half size. The forward path applies keystone, scale, rotation and shift; the way back undoes
 * them in reverse order, so a change to one function needs its counterpart in the other.
 */
#include "sim/mounting.h"

#include <cmath>

namespace quorix::sim {
namespace {

constexpr double DEGREE = 3.14159265358979323846 / 180.0;

}  // namespace

PointD ScreenToPanel(const Mounting& m, double sx, double sy, int width, int height) {
  const double u = (sx - width / 2.0) / (width / 2.0);
  const double v = (sy - height / 2.0) / (height / 2.0);
  // With keystone 0.1 the divisor is 0.9 at the top edge (v = -1) and 1.1 at the bottom, so the
  // top comes out wider. It must not reach 0.
  const double w = 1.0 + m.keystone * v;
  const double px = u / w * NOMINAL_HALF_WIDTH * m.scaleX;
  const double py = v / w * NOMINAL_HALF_HEIGHT * m.scaleY;
  const double c = std::cos(m.rotationDeg * DEGREE);
  const double s = std::sin(m.rotationDeg * DEGREE);
  return {NOMINAL_CENTRE_X + m.offsetX + px * c - py * s,
          NOMINAL_CENTRE_Y + m.offsetY + px * s + py * c};
}

PointD PanelToScreen(const Mounting& m, PointD p, int width, int height) {
  const double rx = p.x - NOMINAL_CENTRE_X - m.offsetX;
  const double ry = p.y - NOMINAL_CENTRE_Y - m.offsetY;
  const double c = std::cos(m.rotationDeg * DEGREE);
  const double s = std::sin(m.rotationDeg * DEGREE);
  // Swapping the signs of the sine terms turns the point back by the same angle.
  const double ku = (rx * c + ry * s) / (NOMINAL_HALF_WIDTH * m.scaleX);
  const double kv = (-rx * s + ry * c) / (NOMINAL_HALF_HEIGHT * m.scaleY);
  // kv = v / (1 + k v)  =>  v = kv / (1 - k kv); ku = u / (1 + k v).
  const double v = kv / (1.0 - m.keystone * kv);
  // Needs v first, because the keystone divisor depends on it alone.
  const double u = ku * (1.0 + m.keystone * v);
  return {width / 2.0 + u * (width / 2.0), height / 2.0 + v * (height / 2.0)};
}

}  // namespace quorix::sim
