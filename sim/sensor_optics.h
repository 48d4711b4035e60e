// One line sensor of the realistic virtual panel: which way each pixel looks (the lens table
// placed by the panel's own offset, between its entries as smoothly as a lens is), the uneven
// LED light it receives, and the profile it reads with fingers on the panel.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/report_format.h"
#include "base/sensor_frame.h"
#include "sim/mounting.h"
#include "sim/noise_source.h"
#include "sim/virtual_panel.h"

namespace quorix::sim {

// Light level of an average lit pixel, and what a pixel that sees no LED reads.
inline constexpr double LED_LEVEL = 2000.0;
inline constexpr double UNLIT_LEVEL = 40.0;
// Part of the light that still reaches a pixel fully behind a finger.
inline constexpr double SHADOW_LEAK = 0.08;

class SensorOptics {
 public:
  SensorOptics(Side side, std::int32_t nled, double unevenness, std::uint64_t seed);

  // Angle (radians) between the line through both sensors and the ray from this sensor to p;
  // the left sensor sits at (0, 0), the right one at (L1, 0).
  double AngleOf(PointD p, double L1) const;
  // The (fractional) pixel that looks along `angle`.
  double PixelOfAngle(double angle) const;
  // The light each pixel receives with nothing on the panel.
  const Profile& Light() const { return m_light; }

  // The profile read with round fingers of `diameter` at `fingers`, with sensor noise of
  // standard deviation `noise` times each pixel's value. Allocates nothing.
  void Render(std::span<const PointD> fingers, double diameter, double L1, double noise,
              NoiseSource& rng, Profile& out) const;

 private:
  Side m_side;
  std::int32_t m_nled;
  Profile m_light{};
};

}  // namespace quorix::sim
