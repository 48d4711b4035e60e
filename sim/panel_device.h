// The realistic virtual panel as a device: what it sends for the fingers on it, what it does
// with every output report, and where it reports a touch to the operating system.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/coefficient_set.h"
#include "base/panel_parameters.h"
#include "base/sensor_frame.h"
#include "base/shadow_list.h"
#include "base/touch_points.h"
#include "sim/calibrated_output.h"
#include "sim/mounting.h"
#include "sim/noise_source.h"
#include "sim/panel_config.h"
#include "sim/sensor_optics.h"
#include "sim/virtual_panel.h"

namespace quorix::sim {

// At most this many fingers are drawn at once.
inline constexpr std::size_t MAX_FINGERS = 4;

enum class OutputState { Reported, Unseen, Off };

// Where the panel reports a touch: `screen` in pixels when the state is Reported.
struct TouchOutput {
  OutputState state = OutputState::Unseen;
  PointD screen;
};

class PanelDevice {
 public:
  explicit PanelDevice(const PanelConfig& config);

  // One output report from the host. Every report the panel knows is acted on; anything else
  // (an unknown code or sub-type, a report too short for its payload, a parameter block
  // without a geometry) is ignored, as the device ignores it.
  void Receive(const std::uint8_t* report, std::size_t length);

  // The fingers now on the panel, in pixels of a width x height screen (at most MAX_FINGERS).
  void SetScreenTouches(std::span<const PointD> touches, int width, int height);

  // The reports of the next frame, each with fresh sensor noise: one shadow report, or in the
  // parameter-setting mode the 33 + 33 profile reports. `out` is resized, reusing its storage.
  void NextFrame(std::vector<Report>& out);

  // Where the panel's own triangulation puts a finger held at screen point (sx, sy), from one
  // frame of its sensors; false when it does not see exactly one touch.
  bool MeasurePanelPoint(double sx, double sy, int width, int height, Point& out);

  // Where the panel reports a finger held at (sx, sy) to the operating system, from the
  // coefficients stored in it (one frame). The fingers set with SetScreenTouches stay.
  TouchOutput Probe(double sx, double sy, int width, int height);

  const PanelConfig& Config() const { return m_config; }
  const PanelParameters& Stored() const { return m_stored; }
  const QuadrantMappings& StoredMappings() const { return m_quad; }
  bool ProfileMode() const { return m_profileMode; }
  bool TouchOutputOn() const { return m_touchOutputOn; }
  std::uint8_t OsMode() const { return m_osMode; }

 private:
  void ReceiveStore(std::uint8_t type, const std::uint8_t* report);
  // Renders both profiles for `fingers` and finds their spans as the panel does.
  void Sense(std::span<const PointD> fingers, ShadowList& left, ShadowList& right);

  PanelConfig m_config;
  SensorOptics m_left;
  SensorOptics m_right;
  NoiseSource m_noise;
  PanelParameters m_stored;
  QuadrantMappings m_quad;
  std::array<CoefficientSet, 2> m_area{};
  std::uint8_t m_osMode = 1;
  bool m_touchOutputOn = true;
  bool m_profileMode = false;

  std::array<PointD, MAX_FINGERS> m_fingers{};
  std::size_t m_fingerCount = 0;
  Profile m_profileLeft{};
  Profile m_profileRight{};
  // The panel's own thresholds and a padded copy of the profile for its shadow scan.
  ProfileArray m_thresholdLeft{};
  ProfileArray m_thresholdRight{};
  ProfileArray m_scan{};
};

}  // namespace quorix::sim
