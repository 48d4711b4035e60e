// The order of the fine-tune search and the choice of the offsets, apart from how a spread is
// computed.
#pragma once

#include <cstdint>

#include "base/int32_math.h"
#include "base/panel_parameters.h"
#include "sensing/fine_tune_search.h"

namespace quorix {

inline constexpr std::int32_t FINE_TUNE_BASE_OFFSET = 55;
inline constexpr std::int32_t FINE_TUNE_REACH = 50;  // trial offsets 55 - 50 .. 55 + 50
inline constexpr std::int32_t FINE_TUNE_LOWEST_OFFSET = -4;
inline constexpr std::int32_t FINE_TUNE_HIGHEST_OFFSET = 99;

// Chooses the offsets. spreadAt(nledL, nledR) returns the spread (an int32) of a trial pair; it
// is called in the order of the search, which matters because a spread may depend on the calls
// before it: first over dL = -50 .. 50 (outer) and dR = -50 .. 50 (inner) until a spread above 0
// turns up, then over all pairs again, then once at the chosen offsets when they are in range.
// The smallest spread above 0 wins; ties keep the pair found first.
template <typename SpreadAt>
FineTuneOutcome DecideFineTuneOffsets(PanelParameters& panel, std::int32_t fineTuneLimit,
                                      SpreadAt&& spreadAt) {
  constexpr std::int32_t LOW = FINE_TUNE_BASE_OFFSET - FINE_TUNE_REACH;
  constexpr std::int32_t HIGH = FINE_TUNE_BASE_OFFSET + FINE_TUNE_REACH;

  bool found = false;
  std::int32_t bestSpread = 0;
  std::int32_t bestL = FINE_TUNE_BASE_OFFSET;
  std::int32_t bestR = FINE_TUNE_BASE_OFFSET;
  for (std::int32_t nl = LOW; nl <= HIGH && !found; ++nl) {
    for (std::int32_t nr = LOW; nr <= HIGH; ++nr) {
      const std::int32_t s = spreadAt(nl, nr);
      if (s > 0) {
        found = true;
        bestSpread = s;
        bestL = nl;
        bestR = nr;
        break;
      }
    }
  }

  // Without any spread above 0 there is no best pair; that counts as out of range.
  if (found) {
    for (std::int32_t nl = LOW; nl <= HIGH; ++nl) {
      for (std::int32_t nr = LOW; nr <= HIGH; ++nr) {
        const std::int32_t s = spreadAt(nl, nr);
        if (s > 0 && s < bestSpread) {
          bestSpread = s;
          bestL = nl;
          bestR = nr;
        }
      }
    }
  }

  panel.Nled_L = bestL;
  panel.Nled_R = bestR;
  panel.refPixel_L = WrapAdd(panel.ledBase_L, bestL);
  panel.refPixel_R = WrapAdd(panel.ledBase_R, bestR);
  const auto inRange = [](std::int32_t n) {
    return n >= FINE_TUNE_LOWEST_OFFSET && n <= FINE_TUNE_HIGHEST_OFFSET;
  };
  if (!found || !inRange(bestL) || !inRange(bestR)) {
    panel.Nled_L = FINE_TUNE_BASE_OFFSET;
    panel.Nled_R = FINE_TUNE_BASE_OFFSET;
    panel.refPixel_L = WrapAdd(panel.ledBase_L, FINE_TUNE_BASE_OFFSET);
    panel.refPixel_R = WrapAdd(panel.ledBase_R, FINE_TUNE_BASE_OFFSET);
    return {0, 0};
  }

  const std::int32_t finalSpread = spreadAt(bestL, bestR);
  const int accepted = finalSpread > WrapMul(4, fineTuneLimit) ? 0 : 1;
  return {accepted, finalSpread};
}

}  // namespace quorix
