#include "sim/calibrated_output.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calibration/mapping.h"

namespace quorix::sim {
namespace {

constexpr double CENTRE_X = OUTPUT_MAX_X / 2.0;
constexpr double CENTRE_Y = OUTPUT_MAX_Y / 2.0;

// How far q lies outside quadrant k (0 inside).
double Outside(std::size_t k, PointD q) {
  const bool right = k == 1 || k == 3;
  const bool bottom = k >= 2;
  const double dx = right ? std::max(0.0, CENTRE_X - q.x) : std::max(0.0, q.x - CENTRE_X);
  const double dy = bottom ? std::max(0.0, CENTRE_Y - q.y) : std::max(0.0, q.y - CENTRE_Y);
  return dx + dy;
}

}  // namespace

PointD ApplyMapping(const CoefficientSet& c, PointD p) {
  const MappedPoint q = quorix::ApplyMapping(c, p.x, p.y);
  return {q.x, q.y};
}

PointD ApplyQuadrantMappings(const QuadrantMappings& sets, PointD p) {
  PointD best{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
  double bestOutside = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < sets.size(); ++k) {
    const PointD q = ApplyMapping(sets[k], p);
    const double outside = Outside(k, q);
    if (outside == 0.0) {
      return q;
    }
    if (outside < bestOutside) {
      bestOutside = outside;
      best = q;
    }
  }
  return best;
}

QuadrantMappings FactoryMappings() {
  const double sx = OUTPUT_MAX_X / (2.0 * NOMINAL_HALF_WIDTH);
  const double sy = OUTPUT_MAX_Y / (2.0 * NOMINAL_HALF_HEIGHT);
  const CoefficientSet linear{sx,  0.0, -(NOMINAL_CENTRE_X - NOMINAL_HALF_WIDTH) * sx,
                              0.0, sy,  -(NOMINAL_CENTRE_Y - NOMINAL_HALF_HEIGHT) * sy,
                              0.0, 0.0};
  return {linear, linear, linear, linear};
}

}  // namespace quorix::sim
