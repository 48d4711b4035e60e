/*
 * Rates a profile against its reference thresholds. One pass over the pixels with a threshold
 * above 0 gathers the percentages, the darkest pixel and the widest dim run. Afterwards the mean
 * is taken, the dark run is grown outward from the darkest pixel, and the blocked flag follows
 * from the widest dim run alone.
 */
#include "sensing/sensor_health.h"

#include <algorithm>
#include <cstdint>

namespace quorix {
namespace {

// The threshold is three quarters of the reference light: profile / (threshold * 4 / 3) in
// percent is profile * 75 / threshold.
std::int32_t PercentOfReference(std::int32_t profile, std::int32_t threshold) {
  // Threshold 225 stands for light 300, so profile 300 gives 22500 / 225 = 100. The product is
  // 64-bit so that it cannot overflow; the threshold must not be 0.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(profile) * 75 / threshold);
}

// Follows one kind of run (dark or dim) along the pixels.
struct RunTracker {
  std::int32_t start = -1;
  void Step(bool inside, std::int32_t p, PixelRun& widest) {
    if (inside && start < 0) {
      start = p;
    }
    if (!inside && start >= 0) {
      Close(p - 1, widest);
    }
  }
  void Close(std::int32_t end, PixelRun& widest) {
    // Strictly wider, so the earlier run wins a tie.
    if (start >= 0 && end - start + 1 > widest.Width()) {
      widest = PixelRun{start, end};
    }
    start = -1;
  }
};

}  // namespace

void MeasureSensorHealth(const std::int32_t* profile, const std::int32_t* reference, int pixels,
                         SensorHealth& out) {
  out = SensorHealth{};
  std::int64_t sum = 0;
  std::int32_t darkestPixel = -1;
  RunTracker dim;
  for (std::int32_t p = 0; p < pixels; ++p) {
    const std::int32_t threshold = reference[p];
    if (threshold <= 0) {
      // A pixel without a threshold ends a dim run instead of bridging it.
      dim.Step(false, p, out.widestDim);
      continue;
    }
    const std::int32_t percent = PercentOfReference(profile[p], threshold);
    if (out.litPixels == 0) {
      out.minPercent = percent;
      out.maxPercent = percent;
    }
    out.minPercent = std::min(out.minPercent, percent);
    out.maxPercent = std::max(out.maxPercent, percent);
    sum += percent;
    ++out.litPixels;
    // Only pixels below their threshold qualify; on equal percentages the leftmost stays.
    if (profile[p] < threshold && (darkestPixel < 0 || percent < out.darkestPercent)) {
      darkestPixel = p;
      out.darkestPercent = percent;
    }
    dim.Step(percent < DIM_PERCENT, p, out.widestDim);
  }
  // A run reaching the last pixel has no later pixel to end it.
  dim.Close(pixels - 1, out.widestDim);
  if (out.litPixels > 0) {
    out.meanPercent = static_cast<std::int32_t>(sum / out.litPixels);
  }
  if (darkestPixel >= 0) {
    // The dark run around the darkest pixel.
    auto dark = [&](std::int32_t p) {
      // The range test comes first, as the growing run probes -1 and pixels.
      return p >= 0 && p < pixels && reference[p] > 0 && profile[p] < reference[p];
    };
    std::int32_t start = darkestPixel;
    std::int32_t end = darkestPixel;
    while (dark(start - 1)) {
      --start;
    }
    while (dark(end + 1)) {
      ++end;
    }
    out.darkest = PixelRun{start, end};
  }
  out.blocked = out.widestDim.Width() >= BLOCKED_MIN_PIXELS;
}

}  // namespace quorix
