// Ray slopes of shadow spans through the lens tables, and the point where a left and a right ray
// meet.
#pragma once

#include <cstdint>

#include "base/touch_points.h"

namespace quorix {

// The ray angle arithmetic takes pi to ten digits, as the panel's firmware does.
inline constexpr double RAY_PI = 3.1415926535;

// Slope of the middle ray of a left span (pixels p1 and p2, in either order) with the left lens
// table placed at pixel offset nledL. The middle is taken in angle, not in slope.
double SpanTangentLeft(std::int32_t p1, std::int32_t p2, std::int32_t nledL);

// The same for a right span, with the right lens table at pixel offset nledR.
double SpanTangentRight(std::int32_t p1, std::int32_t p2, std::int32_t nledR);

// Point where the right ray of slope tR meets the left ray of slope tL, the sensors being L1
// apart. A coordinate that is not finite or does not fit an int32 becomes -2147483648.
Point IntersectRays(double tR, double tL, std::int32_t L1);

}  // namespace quorix
