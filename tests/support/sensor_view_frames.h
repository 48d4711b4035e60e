// Test helpers for the sensor view: the reports of known profile frames, and feeding them.
#pragma once

#include <span>
#include <vector>

#include "base/panel_parameters.h"
#include "base/shadow_list.h"
#include "base/touch_points.h"
#include "sim/virtual_panel.h"

namespace quorix::test_support {

// The 66 profile reports of one frame: lit (1000) everywhere but dark (100) on the spans given.
inline std::vector<sim::Report> ProfileFrame(const ShadowList& left = {},
                                             const ShadowList& right = {}) {
  std::vector<sim::Report> reports;
  sim::BuildProfileReports(sim::MakeShadowedProfile(left), sim::MakeShadowedProfile(right),
                           reports);
  return reports;
}

// The profile frame of a touch at panel point p.
inline std::vector<sim::Report> TouchFrame(Point p, const PanelParameters& panel = {}) {
  const sim::TouchSpans spans = sim::SpansForTouches(std::span<const Point>(&p, 1), panel);
  return ProfileFrame(spans.left, spans.right);
}

// Hands every report of `reports` to sink.Feed, `times` times.
template <typename Sink>
void FeedFrames(Sink& sink, const std::vector<sim::Report>& reports, int times = 1) {
  for (int t = 0; t < times; ++t) {
    for (const sim::Report& r : reports) {
      sink.Feed(r.data(), r.size());
    }
  }
}

}  // namespace quorix::test_support
