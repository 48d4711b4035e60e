// The arrows that point the user to a corner of the panel during the LED parameter setup.
#pragma once

#include <QImage>

namespace quorix {

inline constexpr int CORNER_ARROW_SIZE = 48;

// In the order of the LED setup's corners.
enum class ArrowCorner { UpperLeft, LowerLeft, LowerRight, UpperRight };

// A 48 x 48 picture: a thick diagonal arrow pointing into the corner, pure red RGB(255, 0, 0)
// (the sensors do not see the finger there yet) or pure green RGB(0, 255, 0) (they do), with a
// light-grey RGB(192, 192, 192) rim on a mid-grey RGB(128, 128, 128) ground. Drawn once.
const QImage& CornerArrow(ArrowCorner corner, bool green);

}  // namespace quorix
