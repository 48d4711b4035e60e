/*
 * Turns one 64-bit state into repeatable noise; the sequence depends on the seed and on the order
 * of calls.
 */
#include "sim/noise_source.h"

#include <cmath>

namespace quorix::sim {

double NoiseSource::Uniform() {
  // splitmix64
  std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // The added half keeps the result above 0, so Gaussian's logarithm stays finite.
  return (static_cast<double>(z >> 11) + 0.5) / 9007199254740992.0;
}

double NoiseSource::Gaussian() {
  // Two uniform draws yield two normal values; the second waits here.
  if (m_hasSpare) {
    m_hasSpare = false;
    return m_spare;
  }
  const double radius = std::sqrt(-2.0 * std::log(Uniform()));
  const double angle = 2.0 * 3.14159265358979323846 * Uniform();
  m_spare = radius * std::sin(angle);
  m_hasSpare = true;
  return radius * std::cos(angle);
}

}  // namespace quorix::sim
