// The realistic virtual panel as a device: what it sends for the fingers on it, what it does
// with every output report, and where it reports a touch to the operating system (its touch
// interface).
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
#include "sensing/triangulation.h"
#include "sim/calibrated_output.h"
#include "sim/mounting.h"
#include "sim/noise_source.h"
#include "sim/panel_config.h"
#include "sim/panel_memory.h"
#include "sim/sensor_optics.h"
#include "sim/touch_interface.h"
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

  // One output report from the host (see PanelMemory::Receive).
  void Receive(const std::uint8_t* report, std::size_t length) { m_memory.Receive(report, length); }

  // The fingers now on the panel, in pixels of a width x height screen (at most MAX_FINGERS).
  void SetScreenTouches(std::span<const PointD> touches, int width, int height);

  // The reports of the next frame, each with fresh sensor noise: one shadow report, or in the
  // parameter-setting mode the 33 + 33 profile reports. `out` is resized, reusing its storage.
  // The panel's own triangulation of the frame, carried by the quadrant mappings stored in it,
  // makes the frame's report of the touch interface (TouchInterfaceReport).
  void NextFrame(std::vector<Report>& out);

  // What the touch interface sent for the last frame; length 0 when it sent nothing.
  const TouchReport& TouchInterfaceReport() const { return m_touchReport; }

  // Where the panel's own triangulation puts a finger held at screen point (sx, sy), from one
  // frame of its sensors; false when it does not see exactly one touch.
  bool MeasurePanelPoint(double sx, double sy, int width, int height, Point& out);

  // Where the panel reports a finger held at (sx, sy) to the operating system, from the
  // coefficients stored in it (one frame). The fingers set with SetScreenTouches stay.
  TouchOutput Probe(double sx, double sy, int width, int height);

  const PanelConfig& Config() const { return m_config; }
  const PanelParameters& Stored() const { return m_memory.stored; }
  const QuadrantMappings& StoredMappings() const { return m_memory.quad; }
  bool ProfileMode() const { return m_memory.profileMode; }
  bool TouchOutputOn() const { return m_memory.touchOutputOn; }
  std::uint8_t OsMode() const { return m_memory.osMode; }

 private:
  // Renders both profiles for `fingers` and finds their spans as the panel does.
  void Sense(std::span<const PointD> fingers, ShadowList& left, ShadowList& right);
  // The touch interface's report for the frame's spans.
  void ReportTouches(ShadowList left, ShadowList right);

  PanelConfig m_config;
  SensorOptics m_left;
  SensorOptics m_right;
  NoiseSource m_noise;
  PanelMemory m_memory;
  // The panel's tracking of its touches for the touch interface.
  TriangulationState m_tracking{};
  TouchReporter m_touchReporter;
  TouchReport m_touchReport;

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
