#include "platform/qt/app_icon.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPointF>
#include <QPolygonF>

namespace quorix {
namespace {

constexpr double kDesignSize = 256.0;
constexpr double kEdge = 64.0;  // half the width of a cube in the picture

// One cube seen from above at an angle: the top face at (cx, top), its two side faces below.
void DrawCube(QPainter& painter, double cx, double top, const QColor& colour) {
  const double s = kEdge;
  const QPolygonF topFace({{cx, top}, {cx + s, top + s / 2}, {cx, top + s}, {cx - s, top + s / 2}});
  const QPolygonF leftFace(
      {{cx - s, top + s / 2}, {cx, top + s}, {cx, top + 2 * s}, {cx - s, top + 1.5 * s}});
  const QPolygonF rightFace(
      {{cx, top + s}, {cx + s, top + s / 2}, {cx + s, top + 1.5 * s}, {cx, top + 2 * s}});
  painter.setPen(QPen(colour.darker(250), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(colour.lighter(140));
  painter.drawPolygon(topFace);
  painter.setBrush(colour);
  painter.drawPolygon(leftFace);
  painter.setBrush(colour.darker(150));
  painter.drawPolygon(rightFace);
}

}  // namespace

QImage DrawAppIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.scale(size / kDesignSize, size / kDesignSize);
  // Two cubes side by side at the bottom, the third resting on both.
  const double bottomTop = kDesignSize - 2 * kEdge - 6;
  DrawCube(painter, kEdge + 2, bottomTop, QColor(220, 40, 40));
  DrawCube(painter, 3 * kEdge - 2, bottomTop, QColor(40, 170, 60));
  DrawCube(painter, 2 * kEdge, bottomTop - kEdge - 2, QColor(40, 80, 220));
  return image;
}

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addPixmap(QPixmap::fromImage(DrawAppIcon(size)));
  }
  return icon;
}

}  // namespace quorix
