// Which pixels of sorted span lists give the single touch of a stored capture.
#pragma once

#include <cstdint>

#include "base/shadow_list.h"

namespace quorix {

// A single right span whose lower edge lies beyond RIGHT_FAR_PIXEL, or a single left span whose
// upper edge lies below LEFT_FAR_PIXEL, runs along the far edge: the whole extent of the other
// side's spans meets it. The pixels are compared as unsigned numbers.
inline constexpr std::uint32_t RIGHT_FAR_PIXEL = 900;
inline constexpr std::uint32_t LEFT_FAR_PIXEL = 100;

// The left and the right pixel pair whose middle rays meet at the single touch.
struct SingleTouchSpans {
  bool found = false;
  std::int32_t left1 = 0;
  std::int32_t left2 = 0;
  std::int32_t right1 = 0;
  std::int32_t right2 = 0;
};

// From lists sorted as Triangulate sorts them (left ascending, right descending) with nL and nR
// spans: one span on each side; or one right span reaching past pixel 900 against the whole
// extent of several left spans; or one left span below pixel 100 against the whole extent of
// several right spans. Anything else gives no single touch.
SingleTouchSpans FindSingleTouchSpans(const ShadowList& left, int nL, const ShadowList& right,
                                      int nR);

}  // namespace quorix
