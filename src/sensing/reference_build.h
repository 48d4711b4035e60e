// Reference (threshold) profiles: three quarters of each pixel's mean over five frames.
#pragma once

#include <cstdint>

#include "base/sensor_frame.h"

namespace quorix {

// Frames of each side that one reference build adds up.
inline constexpr std::int32_t REFERENCE_FRAMES = 5;
// A pixel whose mean is this or less gets threshold 0 (it can never be dark).
inline constexpr std::int32_t REFERENCE_MIN_MEAN = 200;

// Clears pixels 0 .. 999 of both references, and only then sets both countdowns to 5.
void StartReferenceBuild(SensorFrame& frame);

// Adds pixels 0 .. 999 of the side's assembly buffer to its reference while the side's countdown
// is above zero, counts down, and finishes the reference when the countdown reaches zero.
void AccumulateReference(SensorFrame& frame, Side side);

// Turns the side's running sums into thresholds: sum * 3 / 20 where sum / 5 > 200, otherwise 0.
void FinishReference(SensorFrame& frame, Side side);

}  // namespace quorix
