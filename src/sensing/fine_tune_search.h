// The fine tune's search for the lens-table offsets under which the twelve captured touches of
// each target column triangulate to the same x.
#pragma once

#include <array>
#include <cstdint>

#include "base/panel_parameters.h"
#include "base/shadow_list.h"

namespace quorix {

inline constexpr int FINE_TUNE_CAPTURES = 12;
using FineTuneCaptures = std::array<ShadowList, FINE_TUNE_CAPTURES>;

struct FineTuneOutcome {
  int accepted = 0;         // 1: the caller logs the offsets and sends the reference pixels
  std::int32_t spread = 0;  // spread at the chosen offsets; 0 when they were out of range
};

// Searches Nled_L and Nled_R over 55 - 50 .. 55 + 50 for the smallest spread above 0 of the
// captures (entry k of `left` and `right` holds the lists of target k = 4 * row + column), sets
// Nled_L, Nled_R, refPixel_L and refPixel_R, and accepts when the offsets lie within -4 .. 99
// and the spread recomputed at them is at most 4 * fineTuneLimit. Offsets out of range, or no
// spread above 0 at all, set both offsets back to 55. The captures are not changed.
FineTuneOutcome FineTuneSearch(PanelParameters& panel, const FineTuneCaptures& left,
                               const FineTuneCaptures& right, std::int32_t fineTuneLimit);

// The same search done the long way: every spread triangulates copies of all twelve captures
// with TriangulateOnce under the trial offsets set in `panel`. Gives exactly the results of
// FineTuneSearch, about a hundred times slower; kept as its reference.
FineTuneOutcome FineTuneSearchDirect(PanelParameters& panel, const FineTuneCaptures& left,
                                     const FineTuneCaptures& right, std::int32_t fineTuneLimit);

}  // namespace quorix
