/*
 * Builds the picture the sensor view shows from raw panel reads. Feed assembles them in m_frame; a
 * completed profile or a shadow report then goes through Analyse, which copies the spans,
 * triangulates with m_tracker and lets TrackTouches assign lasting ids. Reads must come in panel
 * order, because the frame, the tracker and the previous touches carry over from call to call
 * until Reset. Feed returns true when the picture has something new to show.
 */
#include "app/sensor_view/sensor_view_model.h"

#include <algorithm>
#include <cmath>

#include "device/input_report.h"
#include "device/profile_report.h"
#include "sensing/reference_build.h"
#include "sensing/shadow_detection.h"
#include "sensing/span_tangent.h"

namespace quorix {
namespace {

constexpr std::size_t LEFT = 0;
constexpr std::size_t RIGHT = 1;

// Keeps the angle above 0 and up to RAY_PI, since atan alone is negative for falling rays. Slope 1
// gives about 0.785, slope -1 gives RAY_PI - 0.785, and slope 0 gives RAY_PI rather than 0.
double RayAngle(double slope) {
  return slope > 0.0 ? std::atan(slope) : std::atan(slope) + RAY_PI;
}

// Copies a list's spans lowest first, with the ray through each span's centre.
void TakeSpans(const ShadowList& list, Side side, const PanelParameters& panel,
               SensorPicture& out) {
  // A list longer than the view holds keeps its first VIEW_MAX_SPANS spans in list order; only
  // those are sorted.
  const int n = std::min(CountShadowSpans(list), VIEW_MAX_SPANS);
  out.spans = list;
  SortShadowList(out.spans, n, SortOrder::Ascending);
  // Each span takes two entries, so the tail starts at 2 * n. Ray angles past n are not cleared:
  // read them only up to spanCount.
  std::fill(out.spans.begin() + 2 * n, out.spans.end(), 0);
  out.spanCount = n;
  for (int k = 0; k < n; ++k) {
    const std::int32_t a = out.spans[static_cast<std::size_t>(2 * k)];
    const std::int32_t b = out.spans[static_cast<std::size_t>(2 * k + 1)];
    const double slope = side == Side::Left ? SpanTangentLeft(a, b, panel.Nled_L)
                                            : SpanTangentRight(a, b, panel.Nled_R);
    out.rayAngle[static_cast<std::size_t>(k)] = RayAngle(slope);
  }
}

// The squared distance is enough for comparing, and subtracting in double avoids integer overflow.
double Distance2(const Point& a, const Point& b) {
  const double dx = static_cast<double>(a.x) - b.x;
  const double dy = static_cast<double>(a.y) - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

SensorViewModel::SensorViewModel() {
  Reset(PanelParameters{}, nullptr);
}

void SensorViewModel::Reset(const PanelParameters& panel, const QuadrantSets* calibration) {
  m_frame = SensorFrame{};
  m_left.fill(0);
  m_right.fill(0);
  m_panel = panel;
  m_tracker = TriangulationState{};
  // Without a calibration the default sets are only placeholders: calibrationKnown is false then,
  // and TrackTouches does not apply them.
  m_calibration = calibration != nullptr ? *calibration : QuadrantSets{};
  m_referencesWanted = true;
  m_synced[LEFT] = false;
  m_synced[RIGHT] = false;
  m_nextId = 1;
  m_picture = SensorViewPicture{};
  m_picture.panel = panel;
  m_picture.calibrationKnown = calibration != nullptr;
}

void SensorViewModel::RebuildReferences() {
  // Only requests the build; Feed starts it at the next profile read with sequence 0.
  m_referencesWanted = true;
  m_picture.referencesReady = false;
}

bool SensorViewModel::Feed(const std::uint8_t* data, std::size_t length) {
  if (data == nullptr || length != REPORT_SIZE) {
    return false;
  }
  const std::uint8_t kind = data[REPORT_KIND_BYTE];
  Side completed = Side::Left;
  if (const auto slot = ProfileSlotOf(kind)) {
    bool& synced = m_synced[slot->side == Side::Left ? LEFT : RIGHT];
    // Joining mid-profile would mix in pixels never received, so each side drops its reads until
    // its own sequence 0. Once synced, it stays so until Reset.
    if (!synced && slot->sequence != 0) {
      return false;
    }
    synced = true;
    // Starts the references on a profile's first read, before that read is assembled. Clearing the
    // flag first makes one request start one build.
    if (slot->sequence == 0 && m_referencesWanted) {
      m_referencesWanted = false;
      StartReferenceBuild(m_frame);
    }
    completed = slot->side;
    if (slot->side == Side::Right && slot->sequence == LAST_SEQUENCE) {
      ++m_picture.frames;
    }
  }
  // Taken after a possible StartReferenceBuild, so the start itself does not count as progress
  // below.
  const std::int32_t leftBefore = m_frame.referenceCountLeft + m_frame.referenceCountRight;
  switch (AssembleInputReport(m_frame, data, length, m_left, m_right, m_panel)) {
    case FrameEvent::LeftComplete:
    case FrameEvent::RightComplete:
      FindShadows(m_frame, m_left, m_right);
      m_picture.source = FrameSource::Profiles;
      {
        SensorPicture& s = m_picture.sensors[completed == Side::Left ? LEFT : RIGHT];
        const ProfileArray& profile = m_frame.Profile(completed);
        const ProfileArray& reference = m_frame.Reference(completed);
        std::copy_n(profile.begin(), PROFILE_PIXELS, s.profile.begin());
        std::copy_n(reference.begin(), PROFILE_PIXELS, s.threshold.begin());
        MeasureSensorHealth(s.profile.data(), s.threshold.data(), PROFILE_PIXELS, s.health);
        // Counts blocked profiles in a row; a single unblocked one sets it back to 0 and clears
        // the warning.
        s.blockedFrames = s.health.blocked ? s.blockedFrames + 1 : 0;
        s.warning = s.blockedFrames >= BLOCKED_WARN_FRAMES;
      }
      // Runs for each side's profile, so the spans just completed are paired with what the other
      // side's list holds now.
      Analyse(FrameSource::Profiles);
      return true;
    case FrameEvent::ShadowReport:
      ++m_picture.frames;
      Analyse(FrameSource::ShadowReports);
      return true;
    case FrameEvent::None:
      break;
  }
  // A changed sum means this read advanced the reference build. With 3 left and 2 right to go the
  // picture shows 3, and it is ready only when both reach 0.
  const std::int32_t left = m_frame.referenceCountLeft + m_frame.referenceCountRight;
  if (left != leftBefore) {
    m_picture.referenceFramesLeft =
        std::max(m_frame.referenceCountLeft, m_frame.referenceCountRight);
    m_picture.referencesReady = left == 0;
    return true;
  }
  return false;
}

void SensorViewModel::Analyse(FrameSource source) {
  m_picture.source = source;
  m_picture.panel = m_panel;
  TakeSpans(m_left, Side::Left, m_panel, m_picture.sensors[LEFT]);
  TakeSpans(m_right, Side::Right, m_panel, m_picture.sensors[RIGHT]);
  TouchPoints touch{};
  const int count = Triangulate(m_tracker, m_panel, m_left, m_right, touch);
  TrackTouches(count, touch);
}

void SensorViewModel::TrackTouches(int count, const TouchPoints& points) {
  // A copy, because t below refers to the same array and is overwritten before the old positions
  // are compared.
  const std::array<ViewTouch, 2> previous = m_picture.touches;
  const std::int32_t previousCount = m_picture.touchCount;
  const Point p1{points.x1, points.y1};
  const Point p2{points.x2, points.y2};
  std::array<ViewTouch, 2>& t = m_picture.touches;
  if (count == 1) {
    t[0].panel = p1;
    if (previousCount == 1) {
      t[0].id = previous[0].id;
    } else if (previousCount == 2) {
      // The remaining touch keeps the id of the nearer old one. With old touches at (0,0) and
      // (100,0) and the new one at (90,0), 100 < 8100 picks the second; a tie keeps the first.
      const bool second = Distance2(previous[1].panel, p1) < Distance2(previous[0].panel, p1);
      t[0].id = previous[second ? 1 : 0].id;
    } else {
      t[0].id = m_nextId++;
    }
  } else if (count == 2) {
    t[0].panel = p1;
    t[1].panel = p2;
    if (previousCount == 2) {
      // The tracker keeps each point in its place from frame to frame.
      t[0].id = previous[0].id;
      t[1].id = previous[1].id;
    } else if (previousCount == 1) {
      // The old id goes to the nearer new point, the first on a tie, and the other point gets a
      // fresh id.
      const bool firstStays = Distance2(previous[0].panel, p1) <= Distance2(previous[0].panel, p2);
      t[firstStays ? 0 : 1].id = previous[0].id;
      t[firstStays ? 1 : 0].id = m_nextId++;
    } else {
      t[0].id = m_nextId++;
      t[1].id = m_nextId++;
    }
  }
  // With a count of 0 the old entries stay in the array, so only touchCount tells which are live.
  m_picture.touchCount = count;
  for (int k = 0; k < count; ++k) {
    ViewTouch& touch = t[static_cast<std::size_t>(k)];
    touch.mapped = false;
    if (m_picture.calibrationKnown) {
      const MappedPoint q = ApplyQuadrantMappings(m_calibration, touch.panel.x, touch.panel.y);
      // A mapping that yields infinity or NaN leaves the touch unmapped although the reference
      // values are still written, so check mapped before using them.
      touch.mapped = std::isfinite(q.x) && std::isfinite(q.y);
      touch.referenceX = q.x;
      touch.referenceY = q.y;
    }
  }
}

}  // namespace quorix
