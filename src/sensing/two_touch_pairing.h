// Which pairing of two left and two right spans holds the real touches.
#pragma once

#include "base/panel_parameters.h"
#include "base/touch_points.h"
#include "sensing/triangulation.h"

namespace quorix {

// The four meeting points of a two-and-two frame: the cross pairing (k1, k2) and the parallel
// pairing (p1, p2).
struct TwoTouchPairings {
  Point k1;  // right span 0 with left span 1
  Point k2;  // right span 1 with left span 0
  Point p1;  // right span 0 with left span 0
  Point p2;  // right span 1 with left span 1
};

// Decides between the pairings from the tracking state and updates it (twoByTwoSeen,
// preferCross, phase). Returns true for the parallel pairing.
bool ChooseParallelPairing(TriangulationState& state, const PanelParameters& panel,
                           const TwoTouchPairings& pairings);

}  // namespace quorix
