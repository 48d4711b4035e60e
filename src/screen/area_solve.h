// Shortcut-key areas: each area's four touched corners mapped onto the fixed key rectangle.
#pragma once

#include <array>

#include "base/coefficient_set.h"
#include "base/touch_points.h"

namespace quorix {

// Corners an eight-corner run records: area 1 at 0 .. 3, area 2 at 4 .. 7, each top-left,
// top-right, bottom-right, bottom-left.
inline constexpr std::size_t AREA_CORNERS = 8;

// The rectangle every area is mapped onto, corners in the same order.
inline constexpr Point AREA_REFERENCE[4] = {{1, 1}, {100, 1}, {100, 2000}, {1, 2000}};

// Solves the mappings of the first `areas` areas (1 or 2) from the recorded corners. A singular
// area keeps its set as it was. Returns true when every area was solved.
bool SolveShortcutAreas(const std::array<Point, AREA_CORNERS>& corners, int areas,
                        std::array<CoefficientSet, 2>& coef);

}  // namespace quorix
