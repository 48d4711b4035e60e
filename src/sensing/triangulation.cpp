/*
 * Turns one frame's shadow spans into at most two touches and keeps their order steady from frame
 * to frame. Triangulate sorts the lists, Configure picks a case by the span counts and proposes a
 * candidate, and Finish writes the output and stores it for the next frame. The shared state links
 * the steps: Configure needs the previous count and points, so Finish may overwrite them only
 * afterwards.
 */
#include "sensing/triangulation.h"

#include <algorithm>
#include <cstdint>

#include "base/int32_math.h"
#include "sensing/frame_rays.h"
#include "sensing/single_touch_spans.h"
#include "sensing/sq_dist.h"
#include "sensing/two_touch_pairing.h"

namespace quorix {

namespace {

// A one-and-two frame is held back this many frames after a one-touch result ...
constexpr std::uint8_t HOLD_AFTER_SINGLE = 15;
// ... and this many after a two-touch result.
constexpr std::uint8_t HOLD_AFTER_PAIR = 5;
// Two candidates within this distance of each other in a corner square are one touch.
constexpr std::int32_t CORNER_SIZE = 500;
// Compared with a squared distance, so touches less than about 141 units apart merge.
constexpr std::int32_t CORNER_MERGE_SQ_DIST = 20000;
// A single span this close to the panel's bottom edge pixel is one touch seen whole.
constexpr std::int32_t EDGE_MARGIN = 40;

std::uint32_t AsUnsigned(std::int32_t v) {
  return static_cast<std::uint32_t>(v);
}

TouchPoints Pair(const Point& a, const Point& b) {
  return TouchPoints{a.x, a.y, b.x, b.y};
}

void SetFirst(TouchPoints& t, const Point& p) {
  t.x1 = p.x;
  t.y1 = p.y;
}

// A case's proposal before ordering and fallback. With a result of 1 the second point may hold a
// leftover, which Finish ignores.
struct Outcome {
  int result = 0;
  TouchPoints candidate{};
};

Outcome Repeat(const TriangulationState& state) {
  return {state.prevCount, state.prevPoints};
}

bool InLeftCorner(const Point& p) {
  return p.x < CORNER_SIZE && p.y < CORNER_SIZE;
}

bool InRightCorner(const Point& p, std::int32_t L1) {
  return p.x > WrapSub(L1, CORNER_SIZE) && p.y < CORNER_SIZE;
}

enum class SingleSide { Right, Left };

// Two touches a and b on the one ray of the side that sees a single span.
Outcome OneAndTwo(TriangulationState& state, const PanelParameters& panel, const FrameRays& rays,
                  SingleSide single, const Point& a, const Point& b) {
  // After a single touch, 15 one-and-two frames repeat it and the 16th goes on, its count also
  // clearing the shorter hold below. One-and-one, two-and-two and empty results set the count back
  // to zero.
  if (state.holdCount < HOLD_AFTER_SINGLE && state.prevCount != 2) {
    ++state.holdCount;
    return Repeat(state);
  }
  if (state.holdCount < HOLD_AFTER_PAIR) {
    ++state.holdCount;
    state.phase = 2;
    // Decides the next two-and-two frame only while twoByTwoSeen is set; otherwise
    // ChooseParallelPairing works the preference out again from the last squared distances.
    state.preferCross = state.lastParallel;
    return Repeat(state);
  }
  if (state.phase == 4) {
    state.preferCross = state.lastParallel;
  }
  state.phase = 2;
  Outcome out{2, Pair(a, b)};

  const bool corner = (InLeftCorner(a) && InLeftCorner(b)) ||
                      (InRightCorner(a, panel.L1) && InRightCorner(b, panel.L1));
  if (corner && SqDist(a.x, a.y, b.x, b.y) < CORNER_MERGE_SQ_DIST) {
    // Points (100, 40) and (140, 60) have a squared distance of 2000 and become (120, 50).
    SetFirst(out.candidate, Point{WrapAdd(a.x, b.x) / 2, WrapAdd(a.y, b.y) / 2});
    out.result = 1;
  }

  if (single == SingleSide::Right) {
    // Lower edge of the single right span near the pixel that sees the bottom-right corner.
    if (AsUnsigned(rays.Right(1)) < AsUnsigned(WrapAdd(panel.R_start, EDGE_MARGIN))) {
      state.phase = 1;
      SetFirst(out.candidate, rays.RightRayOnLeftExtent());
      out.result = 1;
    }
  } else {
    // Upper edge of the single left span near the pixel that sees the bottom-left corner.
    if (AsUnsigned(rays.Left(1)) > AsUnsigned(WrapSub(panel.L_end, EDGE_MARGIN))) {
      state.phase = 1;
      SetFirst(out.candidate, rays.LeftRayOnRightExtent());
      out.result = 1;
    }
  }
  return out;
}

Outcome TwoAndTwo(TriangulationState& state, const PanelParameters& panel, const FrameRays& rays) {
  state.holdCount = 0;
  // Each span's slope once for the four meeting points.
  const double tL0 = rays.TanL(0);
  const double tL1 = rays.TanL(1);
  const double tR0 = rays.TanR(0);
  const double tR1 = rays.TanR(1);
  // The order must follow the fields k1, k2, p1, p2, since both pairings are told apart by
  // position alone.
  const TwoTouchPairings q{IntersectRays(tR0, tL1, panel.L1), IntersectRays(tR1, tL0, panel.L1),
                           IntersectRays(tR0, tL0, panel.L1), IntersectRays(tR1, tL1, panel.L1)};
  if (ChooseParallelPairing(state, panel, q)) {
    state.lastParallel = 1;
    return {2, Pair(q.p1, q.p2)};
  }
  state.lastParallel = 0;
  return {2, Pair(q.k1, q.k2)};
}

// The exact counts are tried first, so the far-edge cases below are reached only with three or
// more spans on the other side.
Outcome Configure(TriangulationState& state, const PanelParameters& panel, const FrameRays& rays,
                  int nL, int nR) {
  if (nR == 1 && nL == 1) {
    state.holdCount = 0;
    state.phase = 1;
    Outcome out{1, {}};
    SetFirst(out.candidate, rays.Meet(0, 0));
    return out;
  }
  if (nR == 1 && nL == 2) {
    return OneAndTwo(state, panel, rays, SingleSide::Right, rays.Meet(0, 0), rays.Meet(0, 1));
  }
  if (nR == 2 && nL == 1) {
    return OneAndTwo(state, panel, rays, SingleSide::Left, rays.Meet(0, 0), rays.Meet(1, 0));
  }
  if (nR == 2 && nL == 2) {
    return TwoAndTwo(state, panel, rays);
  }
  if (nR == 1 && AsUnsigned(rays.Right(1)) > RIGHT_FAR_PIXEL && nL > 1) {
    state.phase = 1;
    Outcome out{1, {}};
    SetFirst(out.candidate, rays.RightRayOnLeftExtent());
    return out;
  }
  if (nL == 1 && AsUnsigned(rays.Left(1)) < LEFT_FAR_PIXEL && nR > 1) {
    state.phase = 1;
    Outcome out{1, {}};
    SetFirst(out.candidate, rays.LeftRayOnRightExtent());
    return out;
  }
  // Three spans against two, or one against none, repeat the previous frame. Three against three,
  // or no spans at all, give an empty result.
  if ((nL >= 1 && nL <= 2) || (nR >= 1 && nR <= 2)) {
    return Repeat(state);
  }
  return {};
}

// Output order of two touches: each keeps the identity of the previous touch it lies nearer.
void OrderPair(const TriangulationState& state, const TouchPoints& c, TouchPoints& out) {
  const TouchPoints& prev = state.prevPoints;
  std::int32_t keep = 0;
  std::int32_t swap = 0;
  if (state.prevCount == 1) {
    // With a previous touch at (100, 100) and candidates (500, 100) and (120, 100), keep is 16000
    // and swap is 40, so the candidates change places.
    keep = SqDistTenth(prev.x1, prev.y1, c.x1, c.y1);
    swap = SqDistTenth(prev.x1, prev.y1, c.x2, c.y2);
  } else {
    // The minimum lets one touch that barely moved settle the order even if the other jumped. A
    // pair after an empty frame also comes here and is compared with the last stored points, which
    // an empty result leaves in place.
    keep = std::min(SqDistTenth(prev.x1, prev.y1, c.x1, c.y1),
                    SqDistTenth(prev.x2, prev.y2, c.x2, c.y2));
    swap = std::min(SqDistTenth(prev.x2, prev.y2, c.x1, c.y1),
                    SqDistTenth(prev.x1, prev.y1, c.x2, c.y2));
  }
  out = keep > swap ? TouchPoints{c.x2, c.y2, c.x1, c.y1} : c;
}

void Finish(TriangulationState& state, const Outcome& o, TouchPoints& out) {
  const TouchPoints& c = o.candidate;
  if (o.result == 0) {
    // A held one-and-two frame that repeats an empty result ends here too, so its wait starts over
    // until a touch has been reported.
    state.holdCount = 0;
    // prevCount still describes the frame before, so phase drops to 0 on the second empty frame in
    // a row, not on the first.
    if (state.prevCount == 0) {
      state.phase = 0;
    }
    state.twoByTwoSeen = 0;
    state.lastDx2 = 0;
    state.lastDy2 = 0;
  } else if (o.result == 1) {
    // One positive coordinate is enough; otherwise, as when the rays do not meet, the last touch
    // stands in.
    if (c.x1 > 0 || c.y1 > 0) {
      out.x1 = c.x1;
      out.y1 = c.y1;
    } else {
      out.x1 = state.prevPoints.x1;
      out.y1 = state.prevPoints.y1;
    }
  } else {
    const std::int32_t dx = WrapSub(c.x1, c.x2);
    const std::int32_t dy = WrapSub(c.y1, c.y2);
    state.lastDx2 = WrapMul(dx, dx);
    state.lastDy2 = WrapMul(dy, dy);
    if (c.x1 > 0 || (c.y1 > 0 && c.x2 > 0) || c.y2 > 0) {
      OrderPair(state, c, out);
    } else {
      out = state.prevPoints;
    }
  }

  state.prevCount = o.result;
  if (o.result == 1) {
    // The second point of out is not written for one touch, so zeros are stored instead of the
    // caller's old values.
    state.prevPoints = TouchPoints{out.x1, out.y1, 0, 0};
  } else if (o.result == 2) {
    state.prevPoints = out;
  }
}

}  // namespace

int Triangulate(TriangulationState& state, const PanelParameters& panel, ShadowList& left,
                ShadowList& right, TouchPoints& out) {
  const int nL = CountShadowSpans(left);
  const int nR = CountShadowSpans(right);
  SortShadowList(left, nL, SortOrder::Ascending);
  SortShadowList(right, nR, SortOrder::Descending);

  const FrameRays rays(panel, left, nL, right, nR);
  const Outcome outcome = Configure(state, panel, rays, nL, nR);
  Finish(state, outcome, out);
  return outcome.result;
}

}  // namespace quorix
