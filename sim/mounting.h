// Where a point of the screen lies in the panel's coordinates, and back, for a mounting.
#pragma once

#include "sim/panel_config.h"

namespace quorix::sim {

struct PointD {
  double x = 0.0;
  double y = 0.0;
};

// The panel point under screen point (sx, sy) of a width x height screen.
PointD ScreenToPanel(const Mounting& m, double sx, double sy, int width, int height);

// The screen point over panel point p: the exact inverse of ScreenToPanel.
PointD PanelToScreen(const Mounting& m, PointD p, int width, int height);

}  // namespace quorix::sim
