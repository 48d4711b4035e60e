// What the sensor view shows for the latest frame: both sensors' light profiles with their
// thresholds, the spans found (or reported), the ray through each span's centre, the touches
// with their tracking identities and where the calibration places them, and health figures.
#pragma once

#include <array>
#include <cstdint>

#include "base/panel_parameters.h"
#include "base/report_format.h"
#include "base/shadow_list.h"
#include "base/touch_points.h"
#include "sensing/sensor_health.h"

namespace quorix {

// A sensor whose light stays dim over a stretch much wider than a finger for this many frames in
// a row gets a warning (a touch that lingers is not a blocked sensor).
inline constexpr std::int32_t BLOCKED_WARN_FRAMES = 50;
// Spans of a side that the view reads, as every reader of a span list does.
inline constexpr int VIEW_MAX_SPANS = 4;

enum class FrameSource : std::uint8_t {
  None,           // nothing shown yet
  Profiles,       // the panel's light profiles, shadows found here
  ShadowReports,  // the spans the panel found itself
};

struct SensorPicture {
  std::array<std::int32_t, PROFILE_PIXELS> profile{};
  // Per pixel: below this the pixel counts as dark; 0 where the pixel has no reference.
  std::array<std::int32_t, PROFILE_PIXELS> threshold{};
  // Spans as (start, end) pairs, lowest first; `spanCount` of them are read.
  ShadowList spans{};
  std::int32_t spanCount = 0;
  // Angle of the ray through each span's centre from the line between the sensors, radians
  // (0 .. pi], as the lens table gives it.
  std::array<double, VIEW_MAX_SPANS> rayAngle{};
  SensorHealth health;
  std::int32_t blockedFrames = 0;  // frames in a row with a blocked stretch
  bool warning = false;            // blocked for BLOCKED_WARN_FRAMES frames or more
};

struct ViewTouch {
  Point panel;              // panel coordinates
  std::int32_t id = 0;      // tracking identity: 1, 2, 3, ... as touches appear
  bool mapped = false;      // a calibration is known and placed the touch
  double referenceX = 0.0;  // where the calibration places it, 0 .. 1919 x 0 .. 1079
  double referenceY = 0.0;
};

struct SensorViewPicture {
  FrameSource source = FrameSource::None;
  // Profile frames of each side still to be added to the references (0 once they are built).
  std::int32_t referenceFramesLeft = 0;
  bool referencesReady = false;
  std::array<SensorPicture, 2> sensors{};  // left, right
  PanelParameters panel;
  std::int32_t touchCount = 0;
  std::array<ViewTouch, 2> touches{};
  bool calibrationKnown = false;
  // Frames read since the view opened, the references' included (the last right profile
  // report or a shadow report ends a frame).
  std::uint64_t frames = 0;
};

}  // namespace quorix
