#include "app/dialog/paint_state.h"

#include <tuple>

#include "calibration/quadrant_solve.h"

namespace quorix {

std::optional<TargetView> ShownTargets(const PaintState& s) {
  constexpr int lastNinePoint = static_cast<int>(NINE_POINTS) - 1;
  constexpr int lastFineTune = static_cast<int>(std::tuple_size_v<FineTuneTargets>) - 1;
  const int k = s.pointIndex;
  const int j = s.fineTuneIndex;
  if (s.ninePointCollecting && s.pointTaken && k != lastNinePoint) {
    // The point of k is recorded and the finger still down: the next target shows already.
    return TargetView{true, k + 1, lastNinePoint};
  }
  if (s.ninePointCollecting) {
    return TargetView{true, k, lastNinePoint};
  }
  if (s.fineTuneActive && !s.pointTaken) {
    return TargetView{false, j, lastFineTune};
  }
  if (s.fineTuneActive && j != lastFineTune) {
    return TargetView{false, j + 1, lastFineTune};
  }
  return std::nullopt;
}

}  // namespace quorix
