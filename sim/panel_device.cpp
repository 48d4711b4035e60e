/*
 * Runs a simulated two-sensor touch panel frame by frame. Screen touches become panel points, both
 * sensors render light profiles for them, and the shadows found there feed the vendor report and,
 * after triangulation and quadrant mapping, the touch report. Measuring and probing take the same
 * path for one finger, sharing the noise source and profile buffers but leaving the set fingers
 * and touch tracking alone.
 */
#include "sim/panel_device.h"

#include <algorithm>
#include <cmath>

#include "sensing/shadow_detection.h"
#include "sensing/triangulation.h"

namespace quorix::sim {
namespace {

// A threshold is three quarters of the light, where there is light to speak of.
constexpr std::int32_t THRESHOLD_MIN_LIGHT = 200;

// The zero fill also covers entries of `out` beyond the profile's length. Light of 2000 gives 1500
// and 201 gives 150 (603 / 4, rounded down), while 200 or less gives 0.
void Thresholds(const Profile& light, ProfileArray& out) {
  out.fill(0);
  for (std::size_t p = 0; p < light.size(); ++p) {
    out[p] = light[p] > THRESHOLD_MIN_LIGHT ? light[p] * 3 / 4 : 0;
  }
}

}  // namespace

PanelDevice::PanelDevice(const PanelConfig& config)
    : m_config(config),
      m_left(Side::Left, config.optics.nledL, config.optics.ledUnevenness, config.seed),
      m_right(Side::Right, config.optics.nledR, config.optics.ledUnevenness, config.seed),
      m_noise(config.seed) {
  // Rendering keeps using m_config, while triangulation uses these stored values. A host that
  // stores others changes where touches are computed, not what the sensors see.
  m_memory.stored.L1 = config.L1;
  m_memory.stored.H1 = config.H1;
  m_memory.stored.Nled_L = config.storedNledL;
  m_memory.stored.Nled_R = config.storedNledR;
  Thresholds(m_left.Light(), m_thresholdLeft);
  Thresholds(m_right.Light(), m_thresholdRight);
}

void PanelDevice::SetScreenTouches(std::span<const PointD> touches, int width, int height) {
  m_fingerCount = 0;
  if (width <= 0 || height <= 0) {
    return;
  }
  for (const PointD& t : touches.first(std::min(touches.size(), MAX_FINGERS))) {
    m_fingers[m_fingerCount++] = ScreenToPanel(m_config.mounting, t.x, t.y, width, height);
  }
}

void PanelDevice::Sense(std::span<const PointD> fingers, ShadowList& left, ShadowList& right) {
  const Optics& o = m_config.optics;
  const double L1 = m_config.L1;
  // Both renders draw from m_noise, so their order fixes which noise each side gets. m_scan is
  // shared too: the left scan must finish before the right profile is copied in.
  m_left.Render(fingers, o.fingerDiameter, L1, o.noise, m_noise, m_profileLeft);
  m_right.Render(fingers, o.fingerDiameter, L1, o.noise, m_noise, m_profileRight);
  std::copy(m_profileLeft.begin(), m_profileLeft.end(), m_scan.begin());
  FindShadowsSide(m_scan.data(), m_thresholdLeft.data(), left);
  std::copy(m_profileRight.begin(), m_profileRight.end(), m_scan.begin());
  FindShadowsSide(m_scan.data(), m_thresholdRight.data(), right);
}

void PanelDevice::NextFrame(std::vector<Report>& out) {
  ShadowList left{};
  ShadowList right{};
  Sense(std::span<const PointD>(m_fingers.data(), m_fingerCount), left, right);
  // Runs in both modes, so touches are still tracked and reported while profiles are sent.
  ReportTouches(left, right);
  if (m_memory.profileMode) {
    BuildProfileReports(m_profileLeft, m_profileRight, out);
    return;
  }
  out.resize(1);
  out[0] = BuildShadowReport(left, right, m_memory.stored);
}

void PanelDevice::ReportTouches(ShadowList left, ShadowList right) {
  TouchPoints touch{};
  const int count = Triangulate(m_tracking, m_memory.stored, left, right, touch);
  const std::array<PointD, TOUCH_MAX_CONTACTS> panel = {
      PointD{static_cast<double>(touch.x1), static_cast<double>(touch.y1)},
      PointD{static_cast<double>(touch.x2), static_cast<double>(touch.y2)}};
  std::array<PointD, TOUCH_MAX_CONTACTS> output{};
  std::size_t reported = 0;
  for (std::size_t k = 0; k < static_cast<std::size_t>(count) && k < panel.size(); ++k) {
    const PointD q = ApplyQuadrantMappings(m_memory.quad, panel[k]);
    // Dropped points leave no gap: if the first is not finite, the second becomes contact 0.
    if (std::isfinite(q.x) && std::isfinite(q.y)) {
      output[reported++] = q;
    }
  }
  m_touchReporter.Next(m_memory, std::span<const PointD>(output.data(), reported), m_touchReport);
}

bool PanelDevice::MeasurePanelPoint(double sx, double sy, int width, int height, Point& out) {
  if (width <= 0 || height <= 0) {
    return false;
  }
  const PointD finger = ScreenToPanel(m_config.mounting, sx, sy, width, height);
  ShadowList left{};
  ShadowList right{};
  Sense(std::span<const PointD>(&finger, 1), left, right);
  // A fresh state keeps this measurement out of m_tracking, which follows the frames.
  TriangulationState fresh{};
  TouchPoints touch{};
  if (Triangulate(fresh, m_memory.stored, left, right, touch) != 1) {
    return false;
  }
  out = {touch.x1, touch.y1};
  return true;
}

TouchOutput PanelDevice::Probe(double sx, double sy, int width, int height) {
  if (!m_memory.touchOutputOn) {
    return {OutputState::Off, {}};
  }
  Point p;
  if (!MeasurePanelPoint(sx, sy, width, height, p)) {
    return {OutputState::Unseen, {}};
  }
  const PointD q =
      ApplyQuadrantMappings(m_memory.quad, {static_cast<double>(p.x), static_cast<double>(p.y)});
  if (!std::isfinite(q.x) || !std::isfinite(q.y)) {
    return {OutputState::Unseen, {}};
  }
  // Scales the output range to the screen without clamping: q.x equal to OUTPUT_MAX_X lands at
  // `width`.
  return {OutputState::Reported, {q.x * width / OUTPUT_MAX_X, q.y * height / OUTPUT_MAX_Y}};
}

}  // namespace quorix::sim
