/*
 * Turns stored spans into one point without any tracking state: both lists are sorted, a pixel
 * pair is chosen per side and their middle rays are intersected.
 */
#include <cstdint>

#include "sensing/single_touch_spans.h"
#include "sensing/span_tangent.h"
#include "sensing/triangulation.h"

namespace quorix {

int TriangulateOnce(const PanelParameters& panel, ShadowList& left, ShadowList& right,
                    std::int32_t out[2]) {
  const int nL = CountShadowSpans(left);
  const int nR = CountShadowSpans(right);
  SortShadowList(left, nL, SortOrder::Ascending);
  SortShadowList(right, nR, SortOrder::Descending);

  // Needs the sorted lists, because it finds the outer edges by position.
  const SingleTouchSpans spans = FindSingleTouchSpans(left, nL, right, nR);
  if (!spans.found) {
    return 0;
  }
  const double tL = SpanTangentLeft(spans.left1, spans.left2, panel.Nled_L);
  const double tR = SpanTangentRight(spans.right1, spans.right2, panel.Nled_R);
  const Point p = IntersectRays(tR, tL, panel.L1);
  // Also keeps out the -2147483648 that marks a failed intersection.
  if (p.x > 0 && p.y > 0) {
    out[0] = p.x / 10;
    out[1] = p.y / 10;
  }
  return 1;
}

}  // namespace quorix
