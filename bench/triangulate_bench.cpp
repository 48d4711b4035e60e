// Triangulation of frames as the panel's shadow reports bring them: one span per side, and two
// spans on each side.
#include <benchmark/benchmark.h>

#include "base/panel_parameters.h"
#include "sensing/triangulation.h"
#include "support/span_geometry.h"

namespace quorix {
namespace {

void RunFrames(benchmark::State& state, const ShadowList& left, const ShadowList& right) {
  const PanelParameters panel;
  TriangulationState tracker;
  TouchPoints out;
  for (auto _ : state) {
    // Each frame arrives in fresh lists, which Triangulate sorts in place.
    ShadowList l = left;
    ShadowList r = right;
    benchmark::DoNotOptimize(Triangulate(tracker, panel, l, r, out));
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_TriangulateOneTouch(benchmark::State& state) {
  const PanelParameters panel;
  ShadowList left;
  ShadowList right;
  test_support::TouchCapture(2000, 1500, panel, left, right);
  RunFrames(state, left, right);
}

void BM_TriangulateTwoAndTwo(benchmark::State& state) {
  const PanelParameters panel;
  const auto lA = test_support::Around(test_support::LeftPixelToward(1500, 1200, panel));
  const auto rA = test_support::Around(test_support::RightPixelToward(1500, 1200, panel));
  const auto lB = test_support::Around(test_support::LeftPixelToward(3300, 1800, panel));
  const auto rB = test_support::Around(test_support::RightPixelToward(3300, 1800, panel));
  RunFrames(state, test_support::Spans({lA, lB}), test_support::Spans({rB, rA}));
}

BENCHMARK(BM_TriangulateOneTouch);
BENCHMARK(BM_TriangulateTwoAndTwo);

}  // namespace
}  // namespace quorix
