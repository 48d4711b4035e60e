/*
 * Turns nine measured touches into four projective mappings. ScaleToReference carries the screen
 * targets into the reference space, and SolveQuadrants pairs them with the touches through
 * kQuadrantCorners, so both spans must use the same numbering. Corner order is checked before
 * ComputeMapping sees the points.
 */
#include "calibration/quadrant_solve.h"

#include "base/int32_math.h"
#include "calibration/mapping.h"

namespace quorix {
namespace {

// For example, 960 on a screen 1920 wide gives 960 * 1919 / 1920 = 959.5, cut to 959.
std::int32_t ScaleAxis(std::int32_t v, std::int32_t max, std::int32_t screen) {
  return TruncToInt32(static_cast<double>(v) * (static_cast<double>(max) / screen));
}

}  // namespace

void ScaleToReference(std::span<const Point, NINE_POINTS> screenTargets, ScreenSize screen,
                      std::span<Point, NINE_POINTS> reference) {
  for (std::size_t k = 0; k < NINE_POINTS; ++k) {
    reference[k].x = ScaleAxis(screenTargets[k].x, REFERENCE_MAX_X, screen.width);
    reference[k].y = ScaleAxis(screenTargets[k].y, REFERENCE_MAX_Y, screen.height);
  }
}

bool CornersOrdered(const Point& tl, const Point& tr, const Point& br, const Point& bl) {
  return tr.x > tl.x && br.x > tl.x && tr.x > bl.x && br.x > bl.x && br.y > tl.y && bl.y > tl.y &&
         br.y > tr.y && bl.y > tr.y;
}

bool SolveQuadrants(std::span<const Point, NINE_POINTS> measured,
                    std::span<const Point, NINE_POINTS> reference,
                    std::array<CoefficientSet, 4>& coef) {
  bool solved = true;
  for (int set = 0; set < 4; ++set) {
    Point source[4];
    Point destination[4];
    for (int c = 0; c < 4; ++c) {
      source[c] = measured[kQuadrantCorners[set][c]];
      destination[c] = reference[kQuadrantCorners[set][c]];
    }
    if (!CornersOrdered(source[0], source[1], source[2], source[3])) {
      solved = false;
      // The remaining quadrants are still solved, so after a false return coef can hold a mix of
      // new and old sets.
      continue;
    }
    if (ComputeMapping(destination, source, coef[set]) != MAPPING_SOLVED) {
      solved = false;
    }
  }
  return solved;
}

}  // namespace quorix
