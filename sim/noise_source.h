// Seeded, platform-independent random numbers for the virtual panel's sensor noise.
#pragma once

#include <cstdint>

namespace quorix::sim {

class NoiseSource {
 public:
  explicit NoiseSource(std::uint64_t seed) : m_state(seed) {}
  // Uniform in (0, 1).
  double Uniform();
  // Standard normal (Box-Muller).
  double Gaussian();

 private:
  std::uint64_t m_state;
  double m_spare = 0.0;
  bool m_hasSpare = false;
};

}  // namespace quorix::sim
