#include "sensing/span_tangent.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "base/int32_math.h"
#include "sensing/lens_table.h"

namespace quorix {

namespace {

using LensTable = std::array<double, LENS_TABLE_SIZE>;

// Slope seen at a pixel; indices outside the table take its first or last entry.
double SlopeAt(const LensTable& table, std::int32_t pixel, std::int32_t offset) {
  const std::int32_t index = WrapSub(pixel, offset);
  if (index < 0) {
    return table.front();
  }
  if (index >= LENS_TABLE_SIZE) {
    return table.back();
  }
  return table[static_cast<std::size_t>(index)];
}

// Angle of a ray from the line between the sensors; slopes of 0 or below lie beyond the
// perpendicular, which keeps the angle continuous across the table's pole.
double RayAngle(double slope) {
  const double a = std::atan(slope);
  return slope > 0 ? a : a + RAY_PI;
}

double SpanTangent(const LensTable& table, std::int32_t p1, std::int32_t p2, std::int32_t offset) {
  const double a1 = RayAngle(SlopeAt(table, p1, offset));
  const double a2 = RayAngle(SlopeAt(table, p2, offset));
  return std::tan((a1 + a2) / 2.0);
}

}  // namespace

double SpanTangentLeft(std::int32_t p1, std::int32_t p2, std::int32_t nledL) {
  return SpanTangent(TAN_TABLE_LEFT, p1, p2, nledL);
}

double SpanTangentRight(std::int32_t p1, std::int32_t p2, std::int32_t nledR) {
  return SpanTangent(TAN_TABLE_RIGHT, p1, p2, nledR);
}

Point IntersectRays(double tR, double tL, std::int32_t L1) {
  const double xr = static_cast<double>(L1) * tR / (tR + tL);
  return Point{TruncToInt32(xr), TruncToInt32(tL * xr)};
}

}  // namespace quorix
