#include "sim/sensor_optics.h"

#include <algorithm>
#include <cmath>

#include "sensing/lens_table.h"

namespace quorix::sim {
namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEGREE = PI / 180.0;
constexpr int LAST_INDEX = LENS_TABLE_SIZE - 1;
// The LEDs span the angles just beyond 0 .. 90 degrees; the light fades over half a degree at
// either end.
constexpr double LIT_FROM = -1.5 * DEGREE;
constexpr double LIT_TO = 91.5 * DEGREE;
constexpr double LIT_FADE = 0.5 * DEGREE;

// Angle of each left-table index, continuous and rising: the entries below the sensor line
// (negative slopes at the low end) give negative angles, those past the perpendicular angles
// above 90 degrees.
const std::array<double, LENS_TABLE_SIZE>& IndexAngles() {
  static const std::array<double, LENS_TABLE_SIZE> angles = [] {
    std::array<double, LENS_TABLE_SIZE> a{};
    for (int i = 0; i < LENS_TABLE_SIZE; ++i) {
      const double slope = TAN_TABLE_LEFT[static_cast<std::size_t>(i)];
      double angle = std::atan(slope);
      if (slope <= 0.0 && i > LENS_TABLE_SIZE / 2) {
        angle += PI;
      }
      a[static_cast<std::size_t>(i)] = angle;
    }
    return a;
  }();
  return angles;
}

// Angle of a fractional left-table index, linear between entries and beyond both ends.
double AngleOfIndex(double f) {
  const auto& a = IndexAngles();
  int i = static_cast<int>(std::floor(f));
  i = std::clamp(i, 0, LAST_INDEX - 1);
  const double lo = a[static_cast<std::size_t>(i)];
  const double hi = a[static_cast<std::size_t>(i + 1)];
  return lo + (f - i) * (hi - lo);
}

// The fractional left-table index of an angle: the inverse of AngleOfIndex.
double IndexOfAngle(double angle) {
  const auto& a = IndexAngles();
  const auto upper = std::upper_bound(a.begin(), a.end(), angle);
  int i = static_cast<int>(upper - a.begin()) - 1;
  i = std::clamp(i, 0, LAST_INDEX - 1);
  const double lo = a[static_cast<std::size_t>(i)];
  const double hi = a[static_cast<std::size_t>(i + 1)];
  return i + (angle - lo) / (hi - lo);
}

double Fade(double angle) {
  const double in = std::min(angle - LIT_FROM, LIT_TO - angle);
  return std::clamp(in / LIT_FADE, 0.0, 1.0);
}

}  // namespace

SensorOptics::SensorOptics(Side side, std::int32_t nled, double unevenness, std::uint64_t seed)
    : m_side(side), m_nled(nled) {
  NoiseSource phases(seed ^ (side == Side::Left ? 0x1EF7ULL : 0x81647ULL));
  const double phase1 = 2.0 * PI * phases.Uniform();
  const double phase2 = 2.0 * PI * phases.Uniform();
  for (int p = 0; p < PROFILE_PIXELS; ++p) {
    // Pixel p looks along the ray of its own index.
    const double index = m_side == Side::Left ? p - m_nled : LAST_INDEX - (p - m_nled);
    const double angle = AngleOfIndex(index);
    const double uneven = 1.0 + unevenness * (0.6 * std::sin(2.0 * PI * p / 420.0 + phase1) +
                                              0.4 * std::sin(2.0 * PI * p / 130.0 + phase2));
    const double fade = Fade(angle);
    m_light[static_cast<std::size_t>(p)] =
        static_cast<std::int32_t>(UNLIT_LEVEL + fade * (LED_LEVEL * uneven - UNLIT_LEVEL));
  }
}

double SensorOptics::AngleOf(PointD p, double L1) const {
  const double dx = m_side == Side::Left ? p.x : L1 - p.x;
  return std::atan2(p.y, dx);
}

double SensorOptics::PixelOfAngle(double angle) const {
  const double index = IndexOfAngle(angle);
  return m_side == Side::Left ? index + m_nled : (LAST_INDEX - index) + m_nled;
}

void SensorOptics::Render(std::span<const PointD> fingers, double diameter, double L1, double noise,
                          NoiseSource& rng, Profile& out) const {
  std::array<double, PROFILE_PIXELS> cover{};
  const double radius = diameter / 2.0;
  for (const PointD& f : fingers) {
    const double dx = m_side == Side::Left ? f.x : L1 - f.x;
    const double distance = std::hypot(dx, f.y);
    const double centre = AngleOf(f, L1);
    const double half = distance > radius ? std::asin(radius / distance) : PI / 2.0;
    double a = PixelOfAngle(centre - half);
    double b = PixelOfAngle(centre + half);
    if (a > b) {
      std::swap(a, b);
    }
    // Pixel q covers q - 0.5 .. q + 0.5; add the part of it that the finger hides.
    const int first = std::max(0, static_cast<int>(std::floor(a + 0.5)));
    const int last = std::min(PROFILE_PIXELS - 1, static_cast<int>(std::floor(b + 0.5)));
    for (int q = first; q <= last; ++q) {
      const double overlap = std::min(b, q + 0.5) - std::max(a, q - 0.5);
      cover[static_cast<std::size_t>(q)] += std::max(0.0, overlap);
    }
  }
  // The lens blurs the shadow's edges over a pixel to either side.
  double previous = 0.0;
  for (std::size_t q = 0; q < PROFILE_PIXELS; ++q) {
    const double next = q + 1 < PROFILE_PIXELS ? cover[q + 1] : 0.0;
    const double blurred = 0.25 * previous + 0.5 * cover[q] + 0.25 * next;
    previous = cover[q];
    cover[q] = blurred;
  }
  for (std::size_t q = 0; q < PROFILE_PIXELS; ++q) {
    const double hidden = std::min(1.0, cover[q]);
    const double clean = m_light[q] * (1.0 - hidden * (1.0 - SHADOW_LEAK));
    const double value = clean * (1.0 + noise * rng.Gaussian());
    out[q] = static_cast<std::int32_t>(std::clamp(std::lround(value), 0L, 32767L));
  }
}

}  // namespace quorix::sim
