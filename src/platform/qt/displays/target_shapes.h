// Pixel-exact shapes of the target display, the same on every platform and scale: the outline
// of a circle and the filled marker of a touched target.
#pragma once

#include <QColor>
#include <QImage>
#include <QPolygon>

namespace quorix {

// The pixels of a one-pixel circle of the given radius around (0, 0), each once, in order round
// the circle from (radius, 0) through (0, -radius), so that a dotted pen can follow them.
QPolygon CircleOutline(int radius);

// The marker of a touched target: a disc of diameter `diameter` filling the square from (0, 0)
// to (diameter - 1, diameter - 1), with a black one-pixel outline; transparent outside the disc.
QImage DoneMarker(int diameter, const QColor& fill);

}  // namespace quorix
