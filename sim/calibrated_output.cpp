/*
 * Carries the calibration code's mappings over to the simulator's PointD, so the simulator adds no
 * arithmetic of its own, and derives the uncalibrated mapping from the nominal screen area.
 */
#include "sim/calibrated_output.h"

#include "calibration/mapping.h"
#include "calibration/quadrant_apply.h"

namespace quorix::sim {

PointD ApplyMapping(const CoefficientSet& c, PointD p) {
  const MappedPoint q = quorix::ApplyMapping(c, p.x, p.y);
  return {q.x, q.y};
}

PointD ApplyQuadrantMappings(const QuadrantMappings& sets, PointD p) {
  const MappedPoint q = quorix::ApplyQuadrantMappings(sets, p.x, p.y);
  return {q.x, q.y};
}

QuadrantMappings FactoryMappings() {
  // sx is 1919 / 4300, so panel x 250, the area's left edge, maps to 0 and 4550 to 1919.
  const double sx = OUTPUT_MAX_X / (2.0 * NOMINAL_HALF_WIDTH);
  const double sy = OUTPUT_MAX_Y / (2.0 * NOMINAL_HALF_HEIGHT);
  const CoefficientSet linear{sx,  0.0, -(NOMINAL_CENTRE_X - NOMINAL_HALF_WIDTH) * sx,
                              0.0, sy,  -(NOMINAL_CENTRE_Y - NOMINAL_HALF_HEIGHT) * sy,
                              0.0, 0.0};
  return {linear, linear, linear, linear};
}

}  // namespace quorix::sim
