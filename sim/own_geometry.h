// What the realistic virtual panel is, in the terms of the LED parameter setup: the geometry file
// that describes it, and the bases, offsets and corner pixels the setup should find on it.
#pragma once

#include <cstdint>
#include <string>

#include "sim/panel_config.h"

namespace quorix::sim {

// The geometry file ("para1.txt") as it describes the screen mounted in the panel: L' and H' put a
// fingertip (90 units across) resting in a top corner of the screen, so that the setup's slope
// H' / (L + L') is the ray from each sensor to the far top corner. Mounted straight, the fingertip
// lies 295 units inside the far sensor and 285 below the sensors' line: "L=4800, L'=-295, H=2850,
// H'=285". One slope serves both sensors, so the file describes the two top corners exactly only
// when they lie mirror-wise (straight, scaled, keystoned, shifted up or down); otherwise (rotated,
// shifted sideways) it holds their mean, each sensor's offset would be off by half their
// difference, and the setup refuses the corners.
struct GeometryFile {
  std::int32_t Lprime = 0;
  std::int32_t Hprime = 0;
};
GeometryFile MountedGeometry(const PanelConfig& config);
std::string GeometryFileText(const PanelConfig& config);

struct OwnGeometry {
  // Lens-table index of the ray the geometry file describes, each side.
  double ledBaseL = 0.0;
  double ledBaseR = 0.0;
  // The true offsets (pixel p looks along table index p - offset).
  std::int32_t nledL = 0;
  std::int32_t nledR = 0;
  // Where each sensor sees a finger resting in a corner of the screen as mounted (its centre a
  // radius in from both edges), at the edge of its shadow that the setup records: the left sensor
  // the right top (L_start, the steeper edge) and left bottom (L_end, the shallower edge), the
  // right one the right bottom (R_start, the shallower edge) and the left top (R_end, the steeper
  // edge).
  double lStart = 0.0;
  double lEnd = 0.0;
  double rStart = 0.0;
  double rEnd = 0.0;
};

OwnGeometry PanelOwnGeometry(const PanelConfig& config);

}  // namespace quorix::sim
