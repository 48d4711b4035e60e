// Whether the top corners touched in the LED parameter setup are corners that a geometry file can
// describe.
#pragma once

#include <cstdint>

#include "base/panel_parameters.h"
#include "base/shadow_list.h"

namespace quorix {

// The shadow of a finger in a top corner of the screen on the sensor nearer to it: from the lowest
// to the highest pixel of all the spans that sensor sees, or none.
struct NearCornerShadow {
  bool seen = false;
  std::int32_t low = 0;
  std::int32_t high = 0;
  friend bool operator==(const NearCornerShadow&, const NearCornerShadow&) = default;
};

// The extent of the first `spans` spans (0 .. 4) of a list sorted in descending order.
NearCornerShadow NearShadowOf(const ShadowList& sortedDescending, int spans);

// The most the two top corners may lie off mirror images of each other and still count as
// described by the geometry file, panel units (5 mm). On the virtual panel a screen turned half a
// degree against the sensors' line lies 60 units off (one degree 120, and its offsets 2 pixels
// off), one shifted 20 units sideways 36; the mountings a file describes lie less than 5 units
// off at any noise.
inline constexpr double TOP_CORNER_TOLERANCE = 50.0;

// A geometry file describes the screen's two top corners as mirror images of each other across the
// middle between the sensors: each lies on the ray of slope H' / (L + L') from the sensor farther
// from it, both at the same height. The setup gives each side the offset under which its
// reference pixel looks along that ray, so the far rays fit any screen; the near sensors' shadows
// show whether the corners are mirror images, and so whether any geometry file fits them (the
// bottom corners have no place in the file).
//
// Triangulates the left top corner from the right sensor's reference pixel and the left sensor's
// shadow `leftTop`, the right top corner from the left sensor's reference pixel and the right
// sensor's shadow `rightTop`, each with the panel's offsets and L1, and returns the distance
// between the left one and the mirror image of the right one, panel units. Infinity when a
// shadow was not seen or its rays do not meet below the sensors' line.
double TopCornerMisfit(const PanelParameters& panel, const NearCornerShadow& leftTop,
                       const NearCornerShadow& rightTop);

// Whether the misfit lies within TOP_CORNER_TOLERANCE.
bool TopCornersFitGeometry(const PanelParameters& panel, const NearCornerShadow& leftTop,
                           const NearCornerShadow& rightTop);

}  // namespace quorix
