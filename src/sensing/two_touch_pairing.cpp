#include "sensing/two_touch_pairing.h"

#include <cstdint>

#include "base/int32_math.h"
#include "sensing/sq_dist.h"

namespace quorix {

namespace {

std::int32_t SqDistTenth(const Point& a, const Point& b) {
  return quorix::SqDistTenth(a.x, a.y, b.x, b.y);
}

bool Between(std::int32_t low, std::int32_t v, std::int32_t high) {
  return low < v && v < high;
}

// The two distances of a pairing (q1, q2) from the two previous points, each point of the
// pairing matched to the previous point that q1 lies nearer to.
struct PairingScores {
  std::int32_t first;
  std::int32_t second;
};

PairingScores Score(const Point& prev1, const Point& prev2, const Point& q1, const Point& q2) {
  if (SqDistTenth(prev1, q1) < SqDistTenth(prev1, q2)) {
    return {SqDistTenth(prev1, q1), SqDistTenth(prev2, q2)};
  }
  return {SqDistTenth(prev2, q1), SqDistTenth(prev1, q2)};
}

bool BeatsBoth(std::int32_t score, const PairingScores& other) {
  return score < other.first && score < other.second;
}

// A fresh pair of touches, after none or one: decided by where the candidates lie and, failing
// that, by which is nearer the previous touch.
bool ParallelAfterSingle(const TriangulationState& state, const PanelParameters& panel,
                         const TwoTouchPairings& q) {
  const std::int32_t nearRow = panel.H1 / 5;
  if (Between(0, q.k1.y, nearRow) && Between(0, q.k2.y, nearRow)) {
    return false;
  }
  const std::int32_t leftColumn = panel.L1 / 5;
  if (Between(0, q.p1.x, leftColumn) && Between(0, q.p2.x, leftColumn)) {
    return true;
  }
  const std::int32_t rightColumn = WrapMul(4, panel.L1) / 5;
  if (Between(rightColumn, q.p1.x, panel.L1) && Between(rightColumn, q.p2.x, panel.L1)) {
    return true;
  }
  const Point prev{state.prevPoints.x1, state.prevPoints.y1};
  const std::int32_t dk1 = SqDistTenth(prev, q.k1);
  const std::int32_t dk2 = SqDistTenth(prev, q.k2);
  const std::int32_t dp1 = SqDistTenth(prev, q.p1);
  const std::int32_t dp2 = SqDistTenth(prev, q.p2);
  const bool cross = (dk1 < dp1 && dk1 < dp2) || (dk2 < dp1 && dk2 < dp2);
  return !cross;
}

// Two touches followed from a frame with two touches: the pairing that stays nearer them.
bool ParallelAfterPair(const TriangulationState& state, const TwoTouchPairings& q) {
  const Point prev1{state.prevPoints.x1, state.prevPoints.y1};
  const Point prev2{state.prevPoints.x2, state.prevPoints.y2};
  const PairingScores cross = Score(prev1, prev2, q.k1, q.k2);
  const PairingScores parallel = Score(prev1, prev2, q.p1, q.p2);
  return !(BeatsBoth(cross.first, parallel) || BeatsBoth(cross.second, parallel));
}

}  // namespace

bool ChooseParallelPairing(TriangulationState& state, const PanelParameters& panel,
                           const TwoTouchPairings& q) {
  if (state.twoByTwoSeen != 1 && state.phase == 2) {
    // Coming from two touches on one ray: touches further apart in y than in x try the
    // parallel pairing first.
    state.preferCross = state.lastDx2 < state.lastDy2 ? 0 : 1;
  }
  state.twoByTwoSeen = 1;

  if (state.phase == 2) {
    state.phase = 4;
    return state.preferCross == 0 && Between(0, q.p1.y, panel.H1) && Between(0, q.p2.y, panel.H1);
  }
  state.phase = 4;
  if (q.p1.y > panel.H1 || q.p2.y > panel.H1 || q.p1.y < 0 || q.p2.y < 0) {
    return false;
  }
  if (state.prevCount == 0 || state.prevCount == 1) {
    return ParallelAfterSingle(state, panel, q);
  }
  return ParallelAfterPair(state, q);
}

}  // namespace quorix
