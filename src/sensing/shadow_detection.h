// Finding shadow spans: runs of pixels darker than the reference profile.
#pragma once

#include <cstdint>

#include "base/sensor_frame.h"
#include "base/shadow_list.h"

namespace quorix {

// Highest pixel scanned; element 1000 of a profile and of a reference is always 0.
inline constexpr int SHADOW_SCAN_TOP = PROFILE_PIXELS;
// At most five spans (values 0 .. 9) are written per side.
inline constexpr int MAX_FOUND_SPANS = 5;

// Clears `out`, then scans pixels 1000 down to 0 and writes every run of at least two dark pixels
// (profile < reference, signed) as (start, end), highest run first, stopping after the fifth.
// `profile` and `reference` must each hold at least SHADOW_SCAN_TOP + 1 values.
void FindShadowsSide(const std::int32_t* profile, const std::int32_t* reference, ShadowList& out);

// Rewrites both lists from the latest profiles and the references of `frame`.
void FindShadows(const SensorFrame& frame, ShadowList& left, ShadowList& right);

}  // namespace quorix
