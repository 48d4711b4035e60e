/*
 * Builds the icon once as a list of coloured polygons and turns that list into either pixels or
 * SVG. AppIconFaces gives the faces in the order they must be painted, later ones over earlier
 * ones; DrawAppIcon and AppIconSvg both walk it, so a change to the cubes reaches both.
 */
#include "platform/qt/common/app_icon.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPointF>

namespace quorix {
namespace {

constexpr double kEdge = 64.0;  // half the width of a cube in the picture

// One cube seen from above at an angle: the top face at (cx, top), its two side faces below.
void AddCube(std::vector<IconFace>& faces, double cx, double top, const QColor& colour) {
  // With cx = 66 and top = 122 the top face runs (66,122), (130,154), (66,186), (2,154), and the
  // cube ends at y = 250. Light seems to come from above left: top lightest, right side darkest.
  const double s = kEdge;
  const QColor line = colour.darker(250);
  faces.push_back(
      {QPolygonF({{cx, top}, {cx + s, top + s / 2}, {cx, top + s}, {cx - s, top + s / 2}}),
       colour.lighter(140), line});
  faces.push_back(
      {QPolygonF(
           {{cx - s, top + s / 2}, {cx, top + s}, {cx, top + 2 * s}, {cx - s, top + 1.5 * s}}),
       colour, line});
  faces.push_back(
      {QPolygonF(
           {{cx, top + s}, {cx + s, top + s / 2}, {cx + s, top + 1.5 * s}, {cx, top + 2 * s}}),
       colour.darker(150), line});
}

}  // namespace

std::vector<IconFace> AppIconFaces() {
  // This gives 256 - 128 - 6 = 122. The lower cubes span x 2 to 130 and 126 to 254, so half the
  // 4-wide outline still fits in 0 to 256.
  std::vector<IconFace> faces;
  // Two cubes side by side at the bottom, the third resting on both.
  const double bottomTop = APP_ICON_DESIGN_SIZE - 2 * kEdge - 6;
  AddCube(faces, kEdge + 2, bottomTop, QColor(220, 40, 40));
  AddCube(faces, 3 * kEdge - 2, bottomTop, QColor(40, 170, 60));
  // Added last, because it covers parts of both lower cubes.
  AddCube(faces, 2 * kEdge, bottomTop - kEdge - 2, QColor(40, 80, 220));
  return faces;
}

QImage DrawAppIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it has to be cleared first.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.scale(static_cast<double>(size) / APP_ICON_DESIGN_SIZE,
                static_cast<double>(size) / APP_ICON_DESIGN_SIZE);
  for (const IconFace& face : AppIconFaces()) {
    painter.setPen(
        QPen(face.line, APP_ICON_LINE_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(face.fill);
    painter.drawPolygon(face.outline);
  }
  return image;
}

QString AppIconSvg() {
  QString svg = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                    "viewBox=\"0 0 %1 %1\">\n")
                    .arg(APP_ICON_DESIGN_SIZE);
  for (const IconFace& face : AppIconFaces()) {
    QString points;
    for (const QPointF& p : face.outline) {
      points += QStringLiteral("%1,%2 ").arg(p.x()).arg(p.y());
    }
    svg += QStringLiteral(
               "  <polygon points=\"%1\" fill=\"%2\" stroke=\"%3\" stroke-width=\"%4\" "
               "stroke-linejoin=\"round\"/>\n")
               .arg(points.trimmed(), face.fill.name(), face.line.name())
               .arg(APP_ICON_LINE_WIDTH);
  }
  svg += QStringLiteral("</svg>\n");
  return svg;
}

QIcon AppIcon() {
  QIcon icon;
  for (const int size : APP_ICON_SIZES) {
    icon.addPixmap(QPixmap::fromImage(DrawAppIcon(size)));
  }
  return icon;
}

}  // namespace quorix
