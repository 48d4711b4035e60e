// The mouse on a window of the program touches the virtual panel at the screen point under it.
#pragma once

#include <QPointF>

namespace quorix {

namespace sim {
class VirtualPanelLink;
}

// A touch at (down) or lifted from the primary screen's point under `globalPosition`.
void TouchVirtualPanel(sim::VirtualPanelLink& panel, bool down, QPointF globalPosition);

}  // namespace quorix
