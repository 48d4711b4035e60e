#include <cstdint>

#include "base/int32_math.h"
#include "base/touch_points.h"
#include "sensing/fine_tune_search.h"
#include "sensing/triangulation.h"

namespace quorix {

namespace {

// The spread of the offsets now set in `panel`, step by step: triangulate a copy of each
// capture, take the output pair (as the previous call left it when this one gives nothing) as
// the capture's point, and add up how far the middle and bottom rows lie from the top row in x.
std::int32_t Spread(const PanelParameters& panel, const FineTuneCaptures& left,
                    const FineTuneCaptures& right, std::int32_t outputPair[2]) {
  Point points[FINE_TUNE_CAPTURES] = {};
  for (int k = 0; k < FINE_TUNE_CAPTURES; ++k) {
    ShadowList leftCopy = left[static_cast<std::size_t>(k)];
    ShadowList rightCopy = right[static_cast<std::size_t>(k)];
    TriangulateOnce(panel, leftCopy, rightCopy, outputPair);
    points[k] = Point{outputPair[0], outputPair[1]};
  }
  std::int32_t sum = 0;
  for (int j = 0; j < 4; ++j) {
    const std::int32_t middle = WrapSub(points[j].x, points[j + 4].x);
    const std::int32_t bottom = WrapSub(points[j].x, points[j + 8].x);
    sum = WrapAdd(sum, middle < 0 ? WrapSub(0, middle) : middle);
    sum = WrapAdd(sum, bottom < 0 ? WrapSub(0, bottom) : bottom);
  }
  return sum;
}

}  // namespace

FineTuneOutcome FineTuneSearchDirect(PanelParameters& panel, const FineTuneCaptures& left,
                                     const FineTuneCaptures& right, std::int32_t fineTuneLimit) {
  std::int32_t outputPair[2] = {0, 0};

  // Pass 1: the first pair with a spread above 0.
  bool found = false;
  int bestL = 0;
  int bestR = 0;
  double bestSpread = 0;
  for (int dL = -50; dL <= 50 && !found; ++dL) {
    for (int dR = -50; dR <= 50 && !found; ++dR) {
      panel.Nled_L = 55 + dL;
      panel.Nled_R = 55 + dR;
      const double spread = Spread(panel, left, right, outputPair);
      if (spread > 0) {
        found = true;
        bestL = dL;
        bestR = dR;
        bestSpread = spread;
      }
    }
  }

  // Pass 2: the smallest spread above 0; the first found wins a tie.
  if (found) {
    for (int dL = -50; dL <= 50; ++dL) {
      for (int dR = -50; dR <= 50; ++dR) {
        panel.Nled_L = 55 + dL;
        panel.Nled_R = 55 + dR;
        const double spread = Spread(panel, left, right, outputPair);
        if (spread > 0 && spread < bestSpread) {
          bestL = dL;
          bestR = dR;
          bestSpread = spread;
        }
      }
    }
  }

  panel.Nled_L = 55 + bestL;
  panel.Nled_R = 55 + bestR;
  panel.refPixel_L = WrapAdd(panel.ledBase_L, panel.Nled_L);
  panel.refPixel_R = WrapAdd(panel.ledBase_R, panel.Nled_R);
  if (!found || panel.Nled_L >= 100 || panel.Nled_L <= -5 || panel.Nled_R >= 100 ||
      panel.Nled_R <= -5) {
    panel.Nled_L = 55;
    panel.Nled_R = 55;
    panel.refPixel_L = WrapAdd(panel.ledBase_L, 55);
    panel.refPixel_R = WrapAdd(panel.ledBase_R, 55);
    return {0, 0};
  }

  const std::int32_t spread = Spread(panel, left, right, outputPair);
  if (static_cast<double>(spread) > WrapMul(4, fineTuneLimit)) {
    return {0, spread};
  }
  return {1, spread};
}

}  // namespace quorix
