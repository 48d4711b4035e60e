/*
 * Picks the pixel pair on each side that bounds a lone touch, trying one span against one before
 * the far-edge cases.
 */
#include "sensing/single_touch_spans.h"

#include <cstddef>

namespace quorix {

namespace {

std::int32_t At(const ShadowList& list, int i) {
  return list[static_cast<std::size_t>(i)];
}

}  // namespace

SingleTouchSpans FindSingleTouchSpans(const ShadowList& left, int nL, const ShadowList& right,
                                      int nR) {
  if (nR == 1 && nL == 1) {
    return {true, At(left, 0), At(left, 1), At(right, 0), At(right, 1)};
  }
  if (nR == 1 && static_cast<std::uint32_t>(At(right, 1)) > RIGHT_FAR_PIXEL && nL > 1) {
    // Each span takes two elements, so with nL = 3 the last upper edge is element 5.
    return {true, At(left, 0), At(left, 2 * nL - 1), At(right, 0), At(right, 1)};
  }
  if (nL == 1 && static_cast<std::uint32_t>(At(left, 1)) < LEFT_FAR_PIXEL && nR > 1) {
    return {true, At(left, 0), At(left, 1), At(right, 0), At(right, 2 * nR - 1)};
  }
  return {};
}

}  // namespace quorix
