#include "sensing/fine_tune_search.h"

#include <cstddef>
#include <cstdint>

#include "base/int32_math.h"
#include "sensing/fine_tune_decision.h"
#include "sensing/single_touch_spans.h"
#include "sensing/span_tangent.h"

namespace quorix {

namespace {

constexpr int TRIAL_OFFSETS = 2 * FINE_TUNE_REACH + 1;
constexpr std::int32_t FIRST_OFFSET = FINE_TUNE_BASE_OFFSET - FINE_TUNE_REACH;
constexpr std::size_t K = FINE_TUNE_CAPTURES;

// Each capture's single touch is where the middle ray of one left span (which depends on
// Nled_L only) meets that of one right span (Nled_R only). The search therefore computes the
// slopes once per capture and trial offset and then, per offset pair, only the meeting points.
struct TrialRays {
  bool hasPoint[K];
  double tanL[TRIAL_OFFSETS][K];    // by Nled_L - FIRST_OFFSET
  double tanR[TRIAL_OFFSETS][K];    // by Nled_R - FIRST_OFFSET
  double l1TanR[TRIAL_OFFSETS][K];  // L1 * tanR, the numerator of the meeting point's x
};

void ComputeTrialRays(const PanelParameters& panel, const FineTuneCaptures& left,
                      const FineTuneCaptures& right, TrialRays& rays) {
  for (std::size_t k = 0; k < K; ++k) {
    // TriangulateOnce sorts a fresh copy each time; sorting once gives the same lists.
    ShadowList l = left[k];
    ShadowList r = right[k];
    const int nL = CountShadowSpans(l);
    const int nR = CountShadowSpans(r);
    SortShadowList(l, nL, SortOrder::Ascending);
    SortShadowList(r, nR, SortOrder::Descending);
    const SingleTouchSpans spans = FindSingleTouchSpans(l, nL, r, nR);
    rays.hasPoint[k] = spans.found;
    for (int o = 0; o < TRIAL_OFFSETS; ++o) {
      const std::int32_t nled = FIRST_OFFSET + o;
      double tL = 0;
      double tR = 0;
      if (spans.found) {
        tL = SpanTangentLeft(spans.left1, spans.left2, nled);
        tR = SpanTangentRight(spans.right1, spans.right2, nled);
      }
      rays.tanL[o][k] = tL;
      rays.tanR[o][k] = tR;
      rays.l1TanR[o][k] = static_cast<double>(panel.L1) * tR;
    }
  }
}

std::int32_t Abs32(std::int32_t v) {
  return v < 0 ? WrapSub(0, v) : v;
}

// The spread of one offset pair. `carried` is the x of the output pair that TriangulateOnce
// would leave after the previous call: a capture without a usable point repeats it.
std::int32_t SpreadOf(const TrialRays& rays, int oL, int oR, std::int32_t& carried) {
  const double* tanL = rays.tanL[oL];
  const double* tanR = rays.tanR[oR];
  const double* l1TanR = rays.l1TanR[oR];
  bool usable[K];
  std::int32_t tenth[K];
  for (std::size_t k = 0; k < K; ++k) {
    // As IntersectRays and TriangulateOnce compute it: the point counts when both of its
    // coordinates truncate to a positive int32, i.e. lie in [1, 2^31); NaN never does.
    const double xr = l1TanR[k] / (tanR[k] + tanL[k]);
    const double yr = tanL[k] * xr;
    const bool ok =
        rays.hasPoint[k] && xr >= 1.0 && xr < 2147483648.0 && yr >= 1.0 && yr < 2147483648.0;
    usable[k] = ok;
    tenth[k] = ok ? static_cast<std::int32_t>(xr) / 10 : 0;
  }
  std::int32_t x[K];
  for (std::size_t k = 0; k < K; ++k) {
    if (usable[k]) {
      carried = tenth[k];
    }
    x[k] = carried;
  }
  std::int32_t sum = 0;
  for (std::size_t j = 0; j < 4; ++j) {
    sum = WrapAdd(sum, Abs32(WrapSub(x[j], x[j + 4])));
    sum = WrapAdd(sum, Abs32(WrapSub(x[j], x[j + 8])));
  }
  return sum;
}

}  // namespace

FineTuneOutcome FineTuneSearch(PanelParameters& panel, const FineTuneCaptures& left,
                               const FineTuneCaptures& right, std::int32_t fineTuneLimit) {
  TrialRays rays;
  ComputeTrialRays(panel, left, right, rays);
  std::int32_t carried = 0;  // the output pair starts at (0, 0)
  return DecideFineTuneOffsets(panel, fineTuneLimit, [&](std::int32_t nl, std::int32_t nr) {
    return SpreadOf(rays, nl - FIRST_OFFSET, nr - FIRST_OFFSET, carried);
  });
}

}  // namespace quorix
