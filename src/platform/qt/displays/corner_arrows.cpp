/*
 * Draws the arrows for the four corners in red and in green on the first request, then hands out
 * references to the kept pictures. For each colour only the upper-left arrow is drawn, and the
 * others are mirrored from it. Filling and lookup must use the same index: the corner's enum
 * value, plus 4 for green.
 */
#include "platform/qt/displays/corner_arrows.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <array>
#include <cstddef>

namespace quorix {
namespace {

// An arrow pointing to the upper-left corner; the others are its mirror images.
QImage DrawUpperLeftArrow(const QColor& fill) {
  QImage image(CORNER_ARROW_SIZE, CORNER_ARROW_SIZE, QImage::Format_RGB32);
  image.fill(QColor(128, 128, 128));
  QPainter painter(&image);
  // Keeps edge pixels from being blended into colours between fill, rim and ground.
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Head: tip at (4, 4), base across the diagonal; shaft: 14 pixels wide down to (40, 40).
  const QPolygon arrow({{4, 4}, {28, 4}, {21, 11}, {45, 35}, {35, 45}, {11, 21}, {4, 28}});
  painter.setPen(QPen(QColor(192, 192, 192), 2));
  painter.setBrush(fill);
  painter.drawPolygon(arrow);
  return image;
}

std::array<QImage, 8> DrawAllArrows() {
  std::array<QImage, 8> arrows;
  for (const bool green : {false, true}) {
    const QImage upperLeft = DrawUpperLeftArrow(green ? QColor(0, 255, 0) : QColor(255, 0, 0));
    const std::size_t base = green ? 4 : 0;
    arrows[base + static_cast<std::size_t>(ArrowCorner::UpperLeft)] = upperLeft;
    // The arguments of mirrored are horizontal, then vertical: lower-left is flipped top to bottom
    // only.
    arrows[base + static_cast<std::size_t>(ArrowCorner::LowerLeft)] =
        upperLeft.mirrored(false, true);
    arrows[base + static_cast<std::size_t>(ArrowCorner::LowerRight)] =
        upperLeft.mirrored(true, true);
    arrows[base + static_cast<std::size_t>(ArrowCorner::UpperRight)] =
        upperLeft.mirrored(true, false);
  }
  return arrows;
}

}  // namespace

const QImage& CornerArrow(ArrowCorner corner, bool green) {
  static const std::array<QImage, 8> arrows = DrawAllArrows();
  // Green LowerRight, for example, is 4 + 2 = 6.
  return arrows[(green ? 4 : 0) + static_cast<std::size_t>(corner)];
}

}  // namespace quorix
