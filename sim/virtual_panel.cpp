/*
 * Works the touch geometry backwards: touch points become ray angles, angles become the nearest
 * lens table entries, and those become dark pixel spans on each sensor. SpansForTouches runs that
 * path and yields two sorted, merged lists. These either go into a single shadow report or,
 * through MakeShadowedProfile, become light profiles that BuildProfileReports cuts into reports.
 * The functions keep no state between calls apart from the two angle tables, which are computed
 * once and then only read.
 */
#include "sim/virtual_panel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/int32_math.h"
#include "sensing/lens_table.h"

namespace quorix::sim {
namespace {

constexpr double PI = 3.1415926535;
// Four (start, end) pairs for each side.
constexpr std::size_t SHADOW_REPORT_VALUES = 8;

using AngleTable = std::array<double, LENS_TABLE_SIZE>;

AngleTable AnglesOf(const std::array<double, LENS_TABLE_SIZE>& slopes) {
  AngleTable angles{};
  for (std::size_t i = 0; i < angles.size(); ++i) {
    angles[i] = RayAngleOfSlope(slopes[i]);
  }
  return angles;
}

// Both tables are built on the first call, whichever side is asked for. Initialisation of
// function-local statics is thread-safe, so callers need no lock.
const AngleTable& TableAngles(Side side) {
  static const AngleTable left = AnglesOf(TAN_TABLE_LEFT);
  static const AngleTable right = AnglesOf(TAN_TABLE_RIGHT);
  return side == Side::Left ? left : right;
}

// Scans the whole table, so it does not depend on the angles being sorted. The strict comparison
// keeps the lower index on a tie.
std::int32_t IndexForAngle(double angle, Side side) {
  const AngleTable& angles = TableAngles(side);
  std::int32_t best = 0;
  double bestDistance = std::fabs(angles[0] - angle);
  for (std::size_t i = 1; i < angles.size(); ++i) {
    const double distance = std::fabs(angles[i] - angle);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<std::int32_t>(i);
    }
  }
  return best;
}

// Ray angle of the direction (dx, dy) folded into (0, pi] like RayAngleOfSlope(dy / dx), without
// dividing by a zero dx.
double RayAngleOfDirection(double dx, double dy) {
  // atan2 gives 0 for a touch level with the sensor (dy = 0, dx > 0), which becomes PI, just as
  // RayAngleOfSlope(0) does. A touch straight ahead (dx = 0, dy > 0) gives pi / 2.
  const double angle = std::atan2(dy, dx);
  return angle > 0.0 ? angle : angle + PI;
}

// Takes 64 bits so that callers can add offsets to a pixel without overflow before clipping.
std::int32_t ClampPixel(std::int64_t pixel) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(pixel, 0, PROFILE_PIXELS - 1));
}

struct PixelSpan {
  std::int32_t start;
  std::int32_t end;
};

// Writes the spans (any order, possibly overlapping) highest first, merging those that overlap
// or touch.
void WriteSpans(std::span<PixelSpan> spans, ShadowList& list) {
  // With the highest end first, a later span can only extend the previous one downwards, so a
  // merge changes the start and leaves the end alone.
  std::sort(spans.begin(), spans.end(),
            [](const PixelSpan& a, const PixelSpan& b) { return a.end > b.end; });
  list.fill(0);
  std::size_t n = 0;
  for (const PixelSpan& span : spans) {
    // list[n - 2] is the start of the span written last. The + 1 joins neighbours without a lit
    // pixel between them: after 500..506, the span 494..499 gives 499 + 1 >= 500, and the entry
    // becomes 494..506.
    if (n > 0 && span.end + 1 >= list[n - 2]) {
      list[n - 2] = std::min(list[n - 2], span.start);
      continue;
    }
    list[n] = span.start;
    list[n + 1] = span.end;
    n += 2;
  }
}

// A negative half width counts as 0 and leaves a shadow of one pixel.
PixelSpan ShadowAround(std::int32_t centre, std::int32_t halfWidth) {
  const std::int64_t half = std::max<std::int32_t>(halfWidth, 0);
  return {ClampPixel(std::int64_t{centre} - half), ClampPixel(std::int64_t{centre} + half)};
}

void PutBigEndian16(Report& report, std::size_t at, std::int32_t value) {
  // Conversion to unsigned is modulo 2^16, so negative values are well defined: -5 becomes 0xFFFB
  // and is sent as FF, FB.
  const auto bits = static_cast<std::uint16_t>(static_cast<std::uint32_t>(value));
  report[at] = static_cast<std::uint8_t>(bits >> 8);
  report[at + 1] = static_cast<std::uint8_t>(bits & 0xFF);
}

void PutByte(Report& report, std::size_t at, std::int32_t value) {
  report[at] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFF);
}

// `reports` must point to REPORTS_PER_SIDE reports. The last one (s = 32) starts at pixel 992, so
// its values 0 .. 7 carry pixels 992 .. 999 and the rest are 0.
void FillProfileReports(const Profile& profile, std::uint8_t firstKind, Report* reports) {
  for (int s = 0; s < REPORTS_PER_SIDE; ++s) {
    Report& report = reports[s];
    report.fill(0);
    report[1] = static_cast<std::uint8_t>(firstKind + s);
    for (int k = 0; k < VALUES_PER_REPORT; ++k) {
      const int pixel = VALUES_PER_REPORT * s + k;
      const std::int32_t value =
          pixel < PROFILE_PIXELS ? profile[static_cast<std::size_t>(pixel)] : 0;
      const auto bits = static_cast<std::uint16_t>(static_cast<std::uint32_t>(value));
      report[static_cast<std::size_t>(3 + 2 * k)] = static_cast<std::uint8_t>(bits & 0xFF);
      report[static_cast<std::size_t>(4 + 2 * k)] = static_cast<std::uint8_t>(bits >> 8);
    }
  }
}

}  // namespace

double RayAngleOfSlope(double slope) {
  return slope > 0.0 ? std::atan(slope) : std::atan(slope) + PI;
}

// The result is not clipped to the sensor: a large nled can move it outside 0 .. 999.
std::int32_t PixelForSlope(double slope, Side side, std::int32_t nled) {
  return WrapAdd(IndexForAngle(RayAngleOfSlope(slope), side), nled);
}

TouchSpans SpansForTouches(std::span<const Point> touches, const PanelParameters& panel,
                           std::int32_t halfWidth) {
  std::array<PixelSpan, MAX_TOUCHES> left{};
  std::array<PixelSpan, MAX_TOUCHES> right{};
  const std::size_t count = std::min(touches.size(), MAX_TOUCHES);
  for (std::size_t t = 0; t < count; ++t) {
    const double x = touches[t].x;
    const double y = touches[t].y;
    // Directions are used instead of slopes because a touch directly in front of a sensor has dx =
    // 0.
    const double leftAngle = RayAngleOfDirection(x, y);
    const double rightAngle = RayAngleOfDirection(static_cast<double>(panel.L1) - x, y);
    const std::int64_t leftCentre =
        std::int64_t{IndexForAngle(leftAngle, Side::Left)} + panel.Nled_L;
    const std::int64_t rightCentre =
        std::int64_t{IndexForAngle(rightAngle, Side::Right)} + panel.Nled_R;
    // The centre is clipped before the shadow is laid around it, so a touch beyond the sensor's
    // end still darkens the edge: centre 1010 becomes 999 and, with half width 3, the span
    // 996..999.
    left[t] = ShadowAround(ClampPixel(leftCentre), halfWidth);
    right[t] = ShadowAround(ClampPixel(rightCentre), halfWidth);
  }
  TouchSpans spans;
  // Each side is sorted on its own, so entry j of the left list and entry j of the right list need
  // not belong to the same touch.
  WriteSpans(std::span(left.data(), count), spans.left);
  WriteSpans(std::span(right.data(), count), spans.right);
  return spans;
}

Report BuildShadowReport(const ShadowList& left, const ShadowList& right,
                         const PanelParameters& panel) {
  Report report{};
  report[1] = SHADOW_REPORT_KIND;
  // The left list fills bytes 2 .. 17 and the right list bytes 33 .. 48, with the parameter fields
  // between them.
  for (std::size_t j = 0; j < SHADOW_REPORT_VALUES; ++j) {
    PutBigEndian16(report, 2 + 2 * j, left[j]);
    PutBigEndian16(report, 33 + 2 * j, right[j]);
  }
  PutBigEndian16(report, 18, panel.L_end);
  PutByte(report, 20, panel.L_start);
  PutBigEndian16(report, 22, panel.L1);
  PutBigEndian16(report, 24, panel.H1);
  PutBigEndian16(report, 26, panel.Nled_L);
  PutBigEndian16(report, 28, panel.Nled_R);
  PutBigEndian16(report, 30, panel.R_end);
  PutByte(report, 32, panel.R_start);
  for (std::size_t j = 0; j < panel.deviceWords.size(); ++j) {
    PutBigEndian16(report, 53 + 2 * j, panel.deviceWords[j]);
  }
  return report;
}

void BuildProfileReports(const Profile& leftProfile, const Profile& rightProfile,
                         std::vector<Report>& out) {
  out.resize(2 * REPORTS_PER_SIDE);
  FillProfileReports(leftProfile, 0, out.data());
  FillProfileReports(rightProfile, REPORTS_PER_SIDE, out.data() + REPORTS_PER_SIDE);
}

Profile MakeShadowedProfile(const ShadowList& spans, std::int32_t lit, std::int32_t dark) {
  Profile profile;
  profile.fill(lit);
  for (std::size_t i = 0; i + 1 < spans.size(); i += 2) {
    // SpansForTouches can produce a start of 0 only in its last span, since any lower one would
    // have merged into it, so stopping here drops no span behind it.
    if (spans[i] == 0 || spans[i + 1] == 0) {
      break;
    }
    const std::int32_t low = ClampPixel(std::min(spans[i], spans[i + 1]));
    const std::int32_t high = ClampPixel(std::max(spans[i], spans[i + 1]));
    // The end pixel belongs to the shadow, hence the + 1 for the exclusive end of std::fill.
    std::fill(profile.begin() + low, profile.begin() + high + 1, dark);
  }
  return profile;
}

}  // namespace quorix::sim
