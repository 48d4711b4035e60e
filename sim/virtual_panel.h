// A virtual touch panel: the shadows that touches cast on both sensors, and the input reports in
// which the panel would send them. Used by tests, tools and the demonstration.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/panel_parameters.h"
#include "base/report_format.h"
#include "base/sensor_frame.h"
#include "base/shadow_list.h"
#include "base/touch_points.h"

namespace quorix::sim {

using Report = std::array<std::uint8_t, REPORT_SIZE>;
using Profile = std::array<std::int32_t, PROFILE_PIXELS>;

// Half the width of the shadow a touch casts: a span covers the centre pixel +- this.
inline constexpr std::int32_t SHADOW_HALF_WIDTH = 3;
// Touches beyond this many are not drawn: a list carries at most four spans that are read.
inline constexpr std::size_t MAX_TOUCHES = 4;
// Light levels of a profile made by MakeShadowedProfile.
inline constexpr std::int32_t LIT_LEVEL = 1000;
inline constexpr std::int32_t DARK_LEVEL = 100;

// Ray angle of a slope as the lens lookup takes it: atan(v) for v > 0, atan(v) + 3.1415926535
// otherwise, so angles run over (0, pi].
double RayAngleOfSlope(double slope);

// The inverse of the lens lookup: the pixel (table index + nled, wrapping in 32 bits) of the
// side's table entry whose ray angle lies closest to that of `slope`. Of equally close entries the
// lower index wins. Slopes beyond either end of the table give the nearer end.
std::int32_t PixelForSlope(double slope, Side side, std::int32_t nled);

struct TouchSpans {
  ShadowList left{};
  ShadowList right{};
};

// The shadow spans that each sensor sees for `touches` (panel coordinates: left sensor at (0, 0),
// right sensor at (L1, 0)). The left sensor sees a touch (x, y) along slope y / x, the right one
// along slope y / (L1 - x); the centre pixels come from PixelForSlope with Nled_L and Nled_R. Each
// shadow covers centre +- halfWidth, clipped to pixels 0 .. 999; shadows that overlap or touch
// merge into one span, as a sensor sees one dark run. Spans are listed as (start, end) pairs,
// highest first, as shadow detection writes them; a span that starts at pixel 0 ends the list
// for its readers. At most MAX_TOUCHES touches are used.
TouchSpans SpansForTouches(std::span<const Point> touches, const PanelParameters& panel,
                           std::int32_t halfWidth = SHADOW_HALF_WIDTH);

// The shadow report (kind 0xF1) carrying values 0 .. 7 of both lists and the panel's parameter
// fields, 16-bit fields big-endian. Each field carries the low 16 (or 8) bits of its value, so a
// negative Nled goes out as value + 65536. Bytes that the report does not use are 0.
Report BuildShadowReport(const ShadowList& left, const ShadowList& right,
                         const PanelParameters& panel);

// The 66 profile reports of one frame: 33 left reports (kinds 0 .. 32) then 33 right reports
// (kinds 33 .. 65), pixel 31 * s + k in value k of report s, little-endian. Each value carries
// the low 16 bits of the pixel, so values of 0x8000 and above are sent as they are; pixels
// 1000 .. 1022 are sent as 0. `out` is resized to 66 reports, reusing its storage.
void BuildProfileReports(const Profile& leftProfile, const Profile& rightProfile,
                         std::vector<Report>& out);

// A profile at `lit` everywhere except `dark` on each span of `spans` (pairs read up to the
// first value 0; each pair in either order, clipped to pixels 0 .. 999).
Profile MakeShadowedProfile(const ShadowList& spans, std::int32_t lit = LIT_LEVEL,
                            std::int32_t dark = DARK_LEVEL);

}  // namespace quorix::sim
