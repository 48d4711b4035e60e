#include "sim/panel_device.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "device/output_report.h"
#include "sensing/shadow_detection.h"
#include "sensing/triangulation.h"

namespace quorix::sim {
namespace {

constexpr std::size_t PAYLOAD = 5;
constexpr std::size_t BLOCK_VALUES = 12;
// A threshold is three quarters of the light, where there is light to speak of.
constexpr std::int32_t THRESHOLD_MIN_LIGHT = 200;

std::uint32_t Word(const std::uint8_t* r, std::size_t at) {
  return static_cast<std::uint32_t>(r[at]) << 8 | r[at + 1];
}

std::int32_t SignedWord(const std::uint8_t* r, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(Word(r, at)));
}

double Float(const std::uint8_t* r, std::size_t at) {
  const std::uint32_t bits = static_cast<std::uint32_t>(r[at]) << 24 |
                             static_cast<std::uint32_t>(r[at + 1]) << 16 |
                             static_cast<std::uint32_t>(r[at + 2]) << 8 | r[at + 3];
  return static_cast<double>(std::bit_cast<float>(bits));
}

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
      m_noise(config.seed),
      m_quad(FactoryMappings()) {
  m_stored.L1 = config.L1;
  m_stored.H1 = config.H1;
  m_stored.Nled_L = config.storedNledL;
  m_stored.Nled_R = config.storedNledR;
  Thresholds(m_left.Light(), m_thresholdLeft);
  Thresholds(m_right.Light(), m_thresholdRight);
}

void PanelDevice::Receive(const std::uint8_t* report, std::size_t length) {
  if (report == nullptr || length < 3) {
    return;
  }
  const std::uint8_t code = report[1];
  const std::uint8_t type = report[2];
  if (code == COMMAND_TOUCH_OUTPUT && type <= 1) {
    m_touchOutputOn = type == 1;
  } else if (code == COMMAND_AUTO_PARAMETERS && type <= 1) {
    m_profileMode = type == 0;
  } else if (code == COMMAND_STORE && length >= REPORT_SIZE) {
    ReceiveStore(type, report);
  }
}

void PanelDevice::ReceiveStore(std::uint8_t type, const std::uint8_t* r) {
  std::array<double, BLOCK_VALUES> v{};
  for (std::size_t j = 0; j < BLOCK_VALUES; ++j) {
    v[j] = Float(r, PAYLOAD + 4 * j);
  }
  switch (type) {
    case STORE_QUADRANTS_0_2:
      std::copy_n(v.begin(), 8, m_quad[0].begin());
      std::copy_n(v.begin() + 8, 4, m_quad[2].begin());
      break;
    case STORE_QUADRANTS_1_2:
      std::copy_n(v.begin(), 8, m_quad[1].begin());
      std::copy_n(v.begin() + 8, 4, m_quad[2].begin() + 4);
      break;
    case STORE_QUADRANT_3:
      std::copy_n(v.begin(), 8, m_quad[3].begin());
      break;
    case STORE_AREA_0:
    case STORE_AREA_1:
      std::copy_n(v.begin(), 8, m_area[type - STORE_AREA_0].begin());
      break;
    case STORE_REFERENCE_PIXELS: {
      m_stored.refPixel_L = static_cast<std::int32_t>(Word(r, 5));
      m_stored.refPixel_R = static_cast<std::int32_t>(Word(r, 11));
      m_stored.ledBase_L = static_cast<std::int32_t>(Word(r, 25));
      m_stored.ledBase_R = static_cast<std::int32_t>(Word(r, 27));
      m_stored.Nled_L = m_stored.refPixel_L - m_stored.ledBase_L;
      m_stored.Nled_R = m_stored.refPixel_R - m_stored.ledBase_R;
      break;
    }
    case STORE_OS_MODE:
      if (r[6] <= 1) {
        m_osMode = r[6];
      }
      break;
    case STORE_PANEL_PARAMETERS: {
      const auto l1 = static_cast<std::int32_t>(Word(r, 5));
      const auto h1 = static_cast<std::int32_t>(Word(r, 7));
      if (l1 == 0 || h1 == 0) {
        break;  // no geometry: nothing to triangulate with
      }
      m_stored.L1 = l1;
      m_stored.H1 = h1;
      m_stored.Nled_L = SignedWord(r, 9);
      m_stored.Nled_R = SignedWord(r, 11);
      for (std::size_t j = 0; j < m_stored.deviceWords.size(); ++j) {
        m_stored.deviceWords[j] = static_cast<std::int32_t>(Word(r, 13 + 2 * j));
      }
      m_stored.L_start = static_cast<std::int32_t>(Word(r, 25));
      m_stored.L_end = static_cast<std::int32_t>(Word(r, 27));
      m_stored.R_start = static_cast<std::int32_t>(Word(r, 29));
      m_stored.R_end = static_cast<std::int32_t>(Word(r, 31));
      break;
    }
    default:
      break;
  }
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
  if (m_profileMode) {
    BuildProfileReports(m_profileLeft, m_profileRight, out);
    return;
  }
  out.resize(1);
  out[0] = BuildShadowReport(left, right, m_stored);
}

bool PanelDevice::MeasurePanelPoint(double sx, double sy, int width, int height, Point& out) {
  if (width <= 0 || height <= 0) {
    return false;
  }
  const PointD finger = ScreenToPanel(m_config.mounting, sx, sy, width, height);
  ShadowList left{};
  ShadowList right{};
  Sense(std::span<const PointD>(&finger, 1), left, right);
  TriangulationState fresh{};
  TouchPoints touch{};
  if (Triangulate(fresh, m_stored, left, right, touch) != 1) {
    return false;
  }
  out = {touch.x1, touch.y1};
  return true;
}

TouchOutput PanelDevice::Probe(double sx, double sy, int width, int height) {
  if (!m_touchOutputOn) {
    return {OutputState::Off, {}};
  }
  Point p;
  if (!MeasurePanelPoint(sx, sy, width, height, p)) {
    return {OutputState::Unseen, {}};
  }
  const PointD q =
      ApplyQuadrantMappings(m_quad, {static_cast<double>(p.x), static_cast<double>(p.y)});
  if (!std::isfinite(q.x) || !std::isfinite(q.y)) {
    return {OutputState::Unseen, {}};
  }
  return {OutputState::Reported, {q.x * width / OUTPUT_MAX_X, q.y * height / OUTPUT_MAX_Y}};
}

}  // namespace quorix::sim
