// The panel's screen in device pixels. The dialog lays its targets out in device pixels and
// scales them to the panel's reference by the screen's size in device pixels: at a device pixel
// ratio of 2 a target lies where it lies at a ratio of 1 on the same screen, and the panel's
// touch on it gives the same coefficients.
#pragma once

#include <QSize>

class QPainter;
class QScreen;

namespace quorix {

// The screen's size in device pixels (its geometry times its device pixel ratio, rounded).
QSize DevicePixelSize(const QScreen& screen);

// Switches `painter` (on a paint device of device pixel ratio `ratio`) to device pixels.
void PaintInDevicePixels(QPainter& painter, qreal ratio);

}  // namespace quorix
