// Test helpers: the shadow spans that touches at given panel points cast on the two sensors.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "base/panel_parameters.h"
#include "base/shadow_list.h"
#include "base/touch_points.h"
#include "sensing/fine_tune_search.h"
#include "sensing/lens_table.h"
#include "sensing/span_tangent.h"

namespace quorix::test_support {

// Angle of a table slope as the triangulation takes it.
inline double TableRayAngle(double slope) {
  const double a = std::atan(slope);
  return slope > 0 ? a : a + RAY_PI;
}

// Table index in [first, last] whose ray angle is nearest `angle` (radians).
inline std::int32_t NearestIndex(const std::array<double, LENS_TABLE_SIZE>& table, double angle,
                                 std::int32_t first, std::int32_t last) {
  std::int32_t best = first;
  for (std::int32_t i = first; i <= last; ++i) {
    const double d = std::abs(TableRayAngle(table[static_cast<std::size_t>(i)]) - angle);
    const double bestD = std::abs(TableRayAngle(table[static_cast<std::size_t>(best)]) - angle);
    if (d < bestD) {
      best = i;
    }
  }
  return best;
}

// Left pixel whose ray passes nearest the point (x, y).
inline std::int32_t LeftPixelToward(double x, double y, const PanelParameters& panel) {
  return NearestIndex(TAN_TABLE_LEFT, std::atan2(y, x), 25, 478) + panel.Nled_L;
}

// Right pixel whose ray passes nearest the point (x, y).
inline std::int32_t RightPixelToward(double x, double y, const PanelParameters& panel) {
  return NearestIndex(TAN_TABLE_RIGHT, std::atan2(y, panel.L1 - x), 0, 453) + panel.Nled_R;
}

// A list holding the given (start, end) pairs in the given order.
inline ShadowList Spans(std::initializer_list<std::pair<std::int32_t, std::int32_t>> spans) {
  ShadowList list{};
  std::size_t i = 0;
  for (const auto& [start, end] : spans) {
    list[i++] = start;
    list[i++] = end;
  }
  return list;
}

// A span `halfWidth` pixels either side of a centre pixel.
inline std::pair<std::int32_t, std::int32_t> Around(std::int32_t centre,
                                                    std::int32_t halfWidth = 3) {
  return {centre - halfWidth, centre + halfWidth};
}

// Where a left span and a right span meet, as the triangulation computes it.
inline Point Meet(std::pair<std::int32_t, std::int32_t> left,
                  std::pair<std::int32_t, std::int32_t> right, const PanelParameters& panel) {
  return IntersectRays(SpanTangentRight(right.first, right.second, panel.Nled_R),
                       SpanTangentLeft(left.first, left.second, panel.Nled_L), panel.L1);
}

// The lists of one touch at (x, y): one span on each side around the pixels whose rays pass
// nearest it.
inline void TouchCapture(double x, double y, const PanelParameters& panel, ShadowList& left,
                         ShadowList& right, std::int32_t halfWidth = 3) {
  left = Spans({Around(LeftPixelToward(x, y, panel), halfWidth)});
  right = Spans({Around(RightPixelToward(x, y, panel), halfWidth)});
}

// Target k = 4 * row + column of the fine tune, in panel units: four columns and three rows
// spread over the touch area.
inline void FineTuneTarget(int k, const PanelParameters& panel, double& x, double& y) {
  const int column = k % 4;
  const int row = k / 4;
  x = panel.L1 * (0.12 + 0.76 * column / 3.0);
  y = panel.H1 * (0.2 + 0.35 * row);
}

// The captures of the twelve fine-tune targets as the sensors see them under `panel`'s offsets.
inline void FineTuneGridCaptures(const PanelParameters& panel, FineTuneCaptures& left,
                                 FineTuneCaptures& right) {
  for (int k = 0; k < FINE_TUNE_CAPTURES; ++k) {
    double x = 0;
    double y = 0;
    FineTuneTarget(k, panel, x, y);
    TouchCapture(x, y, panel, left[static_cast<std::size_t>(k)],
                 right[static_cast<std::size_t>(k)]);
  }
}

}  // namespace quorix::test_support
