/*
 * Gives a new sensor frame its start-up contents, leaving no element uninitialised.
 */
#include "base/sensor_frame.h"

#include <algorithm>

namespace quorix {

namespace {

void FillPixels(ProfileArray& values, std::int32_t pixelValue) {
  // Clears all 1100 elements first, since the fill below stops at pixel 999.
  values.fill(0);
  std::fill_n(values.begin(), PROFILE_PIXELS, pixelValue);
}

}  // namespace

SensorFrame::SensorFrame() : referenceCountLeft(0), referenceCountRight(0) {
  FillPixels(rawLeft, 10);
  FillPixels(rawRight, 20);
  FillPixels(profileLeft, 100);
  FillPixels(profileRight, 200);
  referenceLeft.fill(0);
  referenceRight.fill(0);
}

}  // namespace quorix
