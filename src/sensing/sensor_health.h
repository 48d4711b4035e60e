// Health figures of one sensor: how its light profile compares with its reference, read at a
// glance by a technician (a weak LED, a dirty or blocked sensor, a dark run).
#pragma once

#include <cstdint>

namespace quorix {

// A pixel counts as dim when its light is below this share of its reference light.
inline constexpr std::int32_t DIM_PERCENT = 50;
// A dim stretch at least this wide is much wider than a finger's shadow (about 60 pixels next
// to the sensor, where a finger looks widest): the sensor is blocked or dirty there.
inline constexpr std::int32_t BLOCKED_MIN_PIXELS = 150;

struct PixelRun {
  std::int32_t start = -1;  // -1: no run
  std::int32_t end = -1;
  std::int32_t Width() const { return start < 0 ? 0 : end - start + 1; }
  friend bool operator==(const PixelRun&, const PixelRun&) = default;
};

struct SensorHealth {
  // Pixels that have a reference (threshold above 0); the figures below cover only them.
  std::int32_t litPixels = 0;
  // The profile as a share of the reference light (the threshold is three quarters of it), in
  // percent: lowest, mean, highest.
  std::int32_t minPercent = 0;
  std::int32_t meanPercent = 0;
  std::int32_t maxPercent = 0;
  // The run of dark pixels (below the threshold) that holds the darkest pixel, and that pixel's
  // share of its reference light.
  PixelRun darkest;
  std::int32_t darkestPercent = 0;
  // The widest run of dim pixels; blocked when it is at least BLOCKED_MIN_PIXELS wide.
  PixelRun widestDim;
  bool blocked = false;
  friend bool operator==(const SensorHealth&, const SensorHealth&) = default;
};

// Measures pixels 0 .. pixels-1 of `profile` against the thresholds of `reference` (a threshold
// of 0 means the pixel has no reference). Allocates nothing.
void MeasureSensorHealth(const std::int32_t* profile, const std::int32_t* reference, int pixels,
                         SensorHealth& out);

}  // namespace quorix
