// Touch positions from the shadow spans of both sensors: up to two touches per frame, tracked
// from frame to frame.
#pragma once

#include <cstdint>

#include "base/panel_parameters.h"
#include "base/shadow_list.h"
#include "base/touch_points.h"
#include "sensing/span_tangent.h"
#include "sensing/sq_dist.h"

namespace quorix {

// What the tracker remembers between frames; one instance lives for the whole program and
// starts all zero.
struct TriangulationState {
  std::int32_t prevCount = 0;  // result of the previous frame: 0, 1 or 2
  TouchPoints prevPoints{};    // points of the last frame with a result of 1 or 2
  std::uint8_t holdCount = 0;  // one-and-two frames held back so far
  // 0 no touch, 1 one touch, 2 two touches with one side seeing one span, 4 two touches seen
  // apart by both sides.
  std::int8_t phase = 0;
  std::int8_t preferCross = 0;   // 1: a two-and-two frame takes the cross pairing at once
  std::int8_t lastParallel = 0;  // 1 if the last two-and-two frame chose the parallel pairing
  std::int8_t twoByTwoSeen = 0;  // 1 after any two-and-two frame, 0 after an empty result
  std::int32_t lastDx2 = 0;      // squared x distance of the two points of the last result 2
  std::int32_t lastDy2 = 0;      // squared y distance of the same
};

// Number of touches (0, 1 or 2) in the frame. Sorts `left` ascending and `right` descending in
// place. Writes x1, y1 of `out` for one touch, all four values for two, nothing for none.
int Triangulate(TriangulationState& state, const PanelParameters& panel, ShadowList& left,
                ShadowList& right, TouchPoints& out);

// Stateless single-touch triangulation of stored spans. Sorts both lists like Triangulate.
// Returns 1 when the spans give one point; `out` then receives x / 10 and y / 10 if both are
// positive and is left as it was otherwise. Returns 0 and leaves `out` alone when they do not.
int TriangulateOnce(const PanelParameters& panel, ShadowList& left, ShadowList& right,
                    std::int32_t out[2]);

}  // namespace quorix
