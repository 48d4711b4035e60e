// The end of a nine-point run: the targets carried into the reference space, and one projective
// mapping per screen quadrant from the nine measured touches.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/coefficient_set.h"
#include "base/touch_points.h"

namespace quorix {

inline constexpr std::int32_t REFERENCE_MAX_X = 1919;
inline constexpr std::int32_t REFERENCE_MAX_Y = 1079;
inline constexpr std::size_t NINE_POINTS = 9;

struct ScreenSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Targets 0 .. 8 are numbered row by row from the top left, except the middle row, which runs
// right to left (5 4 3): quadrant q takes the corners kQuadrantCorners[q] as top-left, top-right,
// bottom-right, bottom-left.
inline constexpr int kQuadrantCorners[4][4] = {
    {0, 1, 4, 5}, {1, 2, 3, 4}, {5, 4, 7, 6}, {4, 3, 8, 7}};

// Each screen target scaled into 0 .. 1919 by 0 .. 1079 (truncated toward zero).
void ScaleToReference(std::span<const Point, NINE_POINTS> screenTargets, ScreenSize screen,
                      std::span<Point, NINE_POINTS> reference);

// True when a quadrant's measured corners lie in their order: both right corners right of both
// left corners, both bottom corners below both top corners.
bool CornersOrdered(const Point& tl, const Point& tr, const Point& br, const Point& bl);

// Solves the four quadrant mappings from measured (panel units) onto reference. A quadrant whose
// corners are out of order, or whose system is singular, keeps its set as it was. Returns true
// when all four were solved.
bool SolveQuadrants(std::span<const Point, NINE_POINTS> measured,
                    std::span<const Point, NINE_POINTS> reference,
                    std::array<CoefficientSet, 4>& coef);

}  // namespace quorix
