// What the panel keeps of the host's output reports: its touch output switch, its
// parameter-setting mode, its operating-system mode, the quadrant and area mappings and the
// parameters stored in it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/coefficient_set.h"
#include "base/panel_parameters.h"
#include "sim/calibrated_output.h"

namespace quorix::sim {

struct PanelMemory {
  // One output report from the host, report ID byte first. Every report the panel knows is acted
  // on; anything else (an unknown code or sub-type, a report too short for its payload, a
  // parameter block without a geometry, a system mode other than 0 or 1) is ignored, as the
  // device ignores it.
  void Receive(const std::uint8_t* report, std::size_t length);

  PanelParameters stored;
  QuadrantMappings quad = FactoryMappings();
  std::array<CoefficientSet, 2> area{};
  // 0 "WinXP", 1 "Win7+Android".
  std::uint8_t osMode = 1;
  bool touchOutputOn = true;
  bool profileMode = false;

 private:
  void ReceiveStore(std::uint8_t type, const std::uint8_t* report);
};

}  // namespace quorix::sim
