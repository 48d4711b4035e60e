// Where the panel reports a touch to the operating system: its triangulated point carried into
// the output range 0 .. 1919 x 0 .. 1079 by the quadrant mappings stored in it.
#pragma once

#include <array>

#include "base/coefficient_set.h"
#include "sim/mounting.h"

namespace quorix::sim {

inline constexpr double OUTPUT_MAX_X = 1919.0;
inline constexpr double OUTPUT_MAX_Y = 1079.0;

using QuadrantMappings = std::array<CoefficientSet, 4>;  // top-left, top-right, bottom-left, -right

// One coefficient set applied to a point.
PointD ApplyMapping(const CoefficientSet& c, PointD p);

// The mapping of the quadrant that the point belongs to: the first set (in the order above)
// whose result lies in its own quadrant of the output range, split at its centre; when none
// does, the set whose result lies nearest to its quadrant.
PointD ApplyQuadrantMappings(const QuadrantMappings& sets, PointD p);

// What a panel stores before it is calibrated: the straight-mounted screen area carried
// linearly onto the output range, the same in all four quadrants.
QuadrantMappings FactoryMappings();

}  // namespace quorix::sim
