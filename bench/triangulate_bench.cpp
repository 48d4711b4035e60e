// Triangulation of frames as the panel's shadow reports bring them: one span per side, and two
// spans on each side.
#include <benchmark/benchmark.h>

#include "../tests/span_geometry.h"
#include "base/panel_parameters.h"
#include "sensing/triangulation.h"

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
  test::TouchCapture(2000, 1500, panel, left, right);
  RunFrames(state, left, right);
}

void BM_TriangulateTwoAndTwo(benchmark::State& state) {
  const PanelParameters panel;
  const auto lA = test::Around(test::LeftPixelToward(1500, 1200, panel));
  const auto rA = test::Around(test::RightPixelToward(1500, 1200, panel));
  const auto lB = test::Around(test::LeftPixelToward(3300, 1800, panel));
  const auto rB = test::Around(test::RightPixelToward(3300, 1800, panel));
  RunFrames(state, test::Spans({lA, lB}), test::Spans({rB, rA}));
}

BENCHMARK(BM_TriangulateOneTouch);
BENCHMARK(BM_TriangulateTwoAndTwo);

}  // namespace
}  // namespace quorix
