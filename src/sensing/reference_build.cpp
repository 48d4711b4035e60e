/*
 * Builds thresholds in place: the reference array holds running sums while the side's countdown
 * runs, and the last counted frame converts them. Frames after that are ignored until a new start.
 */
#include "sensing/reference_build.h"

#include <algorithm>
#include <cstddef>

#include "base/int32_math.h"

namespace quorix {

void StartReferenceBuild(SensorFrame& frame) {
  std::fill_n(frame.referenceLeft.begin(), PROFILE_PIXELS, 0);
  std::fill_n(frame.referenceRight.begin(), PROFILE_PIXELS, 0);
  frame.referenceCountLeft = REFERENCE_FRAMES;
  frame.referenceCountRight = REFERENCE_FRAMES;
}

void AccumulateReference(SensorFrame& frame, Side side) {
  std::int32_t& count = frame.ReferenceCount(side);
  if (count <= 0) {
    return;
  }
  const ProfileArray& raw = frame.Raw(side);
  ProfileArray& reference = frame.Reference(side);
  for (std::size_t i = 0; i < PROFILE_PIXELS; ++i) {
    reference[i] = WrapAdd(reference[i], raw[i]);
  }
  --count;
  if (count == 0) {
    FinishReference(frame, side);
  }
}

void FinishReference(SensorFrame& frame, Side side) {
  ProfileArray& reference = frame.Reference(side);
  for (std::size_t i = 0; i < PROFILE_PIXELS; ++i) {
    const std::int32_t sum = reference[i];
    // Sum 1500 has mean 300 and gives 4500 / 20 = 225; sum 1004 truncates to mean 200 and gives 0.
    // A second call would scale the thresholds again.
    reference[i] = sum / REFERENCE_FRAMES > REFERENCE_MIN_MEAN ? WrapMul(sum, 3) / 20 : 0;
  }
}

}  // namespace quorix
