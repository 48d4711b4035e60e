// The fine tune's offset search on twelve captures of touches on a 4 x 3 target grid, each
// seen as one span per side whose rays meet at the target.
#include <benchmark/benchmark.h>

#include "base/panel_parameters.h"
#include "sensing/fine_tune_search.h"
#include "support/span_geometry.h"

namespace quorix {
namespace {

struct GridCaptures {
  GridCaptures() {
    PanelParameters truth;
    truth.Nled_L = 57;
    truth.Nled_R = 49;
    test_support::FineTuneGridCaptures(truth, left, right);
  }
  FineTuneCaptures left{};
  FineTuneCaptures right{};
};

template <FineTuneOutcome (*Search)(PanelParameters&, const FineTuneCaptures&,
                                    const FineTuneCaptures&, std::int32_t)>
void BM_Search(benchmark::State& state) {
  const GridCaptures captures;
  for (auto _ : state) {
    PanelParameters panel;
    FineTuneOutcome outcome = Search(panel, captures.left, captures.right, 1000);
    benchmark::DoNotOptimize(outcome);
    benchmark::DoNotOptimize(panel);
  }
}

void BM_FineTuneSearch(benchmark::State& state) {
  BM_Search<FineTuneSearch>(state);
}
void BM_FineTuneSearchDirect(benchmark::State& state) {
  BM_Search<FineTuneSearchDirect>(state);
}

BENCHMARK(BM_FineTuneSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FineTuneSearchDirect)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorix
