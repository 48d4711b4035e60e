/*
 * Tests whether two touched top corners mirror each other. Each corner is the meeting point of a
 * near sensor's shadow ray and the far sensor's reference ray, and the gap left after mirroring
 * one corner is held against the tolerance.
 */
#include "sensing/top_corner_fit.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "sensing/span_tangent.h"

namespace quorix {
namespace {

struct CornerPoint {
  double x = 0.0;
  double y = 0.0;
};

// Where the left ray of slope tL meets the right ray of slope tR, sensors l1 apart; none unless
// they meet below the sensors' line.
std::optional<CornerPoint> Meet(double tL, double tR, double l1) {
  const double x = l1 * tR / (tL + tR);
  const double y = tL * x;
  // Slopes that cancel, such as 1 and -1, make the divisor zero, so x is not finite.
  if (!std::isfinite(x) || !std::isfinite(y) || !(y > 0.0)) {
    return std::nullopt;
  }
  return CornerPoint{x, y};
}

}  // namespace

NearCornerShadow NearShadowOf(const ShadowList& sortedDescending, int spans) {
  if (spans <= 0) {
    return {};
  }
  // The lowest pixel closes the last pair: 700, 650, 300, 260 give low 260 and high 700.
  return {true, sortedDescending[static_cast<std::size_t>(2 * spans - 1)], sortedDescending[0]};
}

double TopCornerMisfit(const PanelParameters& panel, const NearCornerShadow& leftTop,
                       const NearCornerShadow& rightTop) {
  constexpr double NONE = std::numeric_limits<double>::infinity();
  if (!leftTop.seen || !rightTop.seen) {
    return NONE;
  }
  const double l1 = static_cast<double>(panel.L1);
  // Passing one pixel twice makes the middle ray that pixel's own ray.
  const double farLeft = SpanTangentLeft(panel.refPixel_L, panel.refPixel_L, panel.Nled_L);
  const double farRight = SpanTangentRight(panel.refPixel_R, panel.refPixel_R, panel.Nled_R);
  const std::optional<CornerPoint> left =
      Meet(SpanTangentLeft(leftTop.low, leftTop.high, panel.Nled_L), farRight, l1);
  const std::optional<CornerPoint> right =
      Meet(farLeft, SpanTangentRight(rightTop.low, rightTop.high, panel.Nled_R), l1);
  if (!left || !right) {
    return NONE;
  }
  // With l1 = 1000, a right corner at x = 900 mirrors to 100.
  return std::hypot(left->x - (l1 - right->x), left->y - right->y);
}

bool TopCornersFitGeometry(const PanelParameters& panel, const NearCornerShadow& leftTop,
                           const NearCornerShadow& rightTop) {
  return TopCornerMisfit(panel, leftTop, rightTop) <= TOP_CORNER_TOLERANCE;
}

}  // namespace quorix
