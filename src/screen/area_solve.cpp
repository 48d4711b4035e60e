/*
 * Solves one mapping per area from its four recorded corners; an area that fails makes the result
 * false but does not stop the next.
 */
#include "screen/area_solve.h"

#include "calibration/mapping.h"

namespace quorix {

bool SolveShortcutAreas(const std::array<Point, AREA_CORNERS>& corners, int areas,
                        std::array<CoefficientSet, 2>& coef) {
  bool solved = true;
  for (int area = 0; area < areas && area < 2; ++area) {
    const Point* source = &corners[4 * static_cast<std::size_t>(area)];
    solved &= ComputeMapping(AREA_REFERENCE, source, coef[area]) == MAPPING_SOLVED;
  }
  return solved;
}

}  // namespace quorix
