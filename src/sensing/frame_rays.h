// Rays of the spans of one frame whose lists have been sorted (left ascending, right
// descending): span k of a side is values 2k and 2k + 1 of its list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/panel_parameters.h"
#include "base/shadow_list.h"
#include "base/touch_points.h"
#include "sensing/span_tangent.h"

namespace quorix {

class FrameRays {
 public:
  FrameRays(const PanelParameters& panel, const ShadowList& left, int nL, const ShadowList& right,
            int nR)
      : panel_(panel), left_(left), right_(right), nL_(nL), nR_(nR) {}

  double TanL(int k) const { return SpanTangentLeft(Left(2 * k), Left(2 * k + 1), panel_.Nled_L); }
  double TanR(int k) const {
    return SpanTangentRight(Right(2 * k), Right(2 * k + 1), panel_.Nled_R);
  }
  // From the lowest start to the highest end of all spans of the side (needs a span).
  double WholeLeft() const { return SpanTangentLeft(Left(0), Left(2 * nL_ - 1), panel_.Nled_L); }
  double WholeRight() const {
    return SpanTangentRight(Right(0), Right(2 * nR_ - 1), panel_.Nled_R);
  }

  // Right span r meets left span l.
  Point Meet(int r, int l) const { return IntersectRays(TanR(r), TanL(l), panel_.L1); }
  // Right span 0 meets the whole left extent.
  Point RightRayOnLeftExtent() const { return IntersectRays(TanR(0), WholeLeft(), panel_.L1); }
  // The whole right extent meets left span 0.
  Point LeftRayOnRightExtent() const { return IntersectRays(WholeRight(), TanL(0), panel_.L1); }

  std::int32_t Left(int i) const { return left_[static_cast<std::size_t>(i)]; }
  std::int32_t Right(int i) const { return right_[static_cast<std::size_t>(i)]; }

 private:
  const PanelParameters& panel_;
  const ShadowList& left_;
  const ShadowList& right_;
  int nL_;
  int nR_;
};

}  // namespace quorix
