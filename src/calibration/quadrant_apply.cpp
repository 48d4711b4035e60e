/*
 * Carries a panel point into the reference space by trying the quadrant sets in turn and measuring
 * how far each result falls outside its own quadrant. A distance of zero ends the search;
 * otherwise the smallest one wins, and the earlier set wins a tie.
 */
#include "calibration/quadrant_apply.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "calibration/quadrant_solve.h"

namespace quorix {
namespace {

constexpr double CENTRE_X = REFERENCE_MAX_X / 2.0;
constexpr double CENTRE_Y = REFERENCE_MAX_Y / 2.0;

// How far q lies outside quadrant k (0 inside).
double Outside(std::size_t k, const MappedPoint& q) {
  // For example, x = 1000 in quadrant 0 gives dx = 1000 - 959.5 = 40.5.
  const bool right = k == 1 || k == 3;
  const bool bottom = k >= 2;
  const double dx = right ? std::max(0.0, CENTRE_X - q.x) : std::max(0.0, q.x - CENTRE_X);
  const double dy = bottom ? std::max(0.0, CENTRE_Y - q.y) : std::max(0.0, q.y - CENTRE_Y);
  return dx + dy;
}

}  // namespace

MappedPoint ApplyQuadrantMappings(const QuadrantSets& sets, double x, double y) {
  MappedPoint best{std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::quiet_NaN()};
  double bestOutside = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < sets.size(); ++k) {
    const MappedPoint q = ApplyMapping(sets[k], x, y);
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

}  // namespace quorix
