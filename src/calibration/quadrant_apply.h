// Where a set of four quadrant mappings carries a panel point in the reference space, as the
// panel does with the sets stored in it.
#pragma once

#include <array>

#include "base/coefficient_set.h"
#include "calibration/mapping.h"

namespace quorix {

// Sets in the order of the quadrants: top-left, top-right, bottom-left, bottom-right.
using QuadrantSets = std::array<CoefficientSet, 4>;

// The mapping of the quadrant that the point belongs to: the first set (in the order above)
// whose result lies in its own quadrant of 0 .. 1919 x 0 .. 1079, split at its centre; when none
// does, the set whose result lies nearest to its quadrant.
MappedPoint ApplyQuadrantMappings(const QuadrantSets& sets, double x, double y);

}  // namespace quorix
