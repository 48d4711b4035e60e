#include "platform/qt/displays/target_shapes.h"

#include <QPoint>
#include <vector>

namespace quorix {

QPolygon CircleOutline(int radius) {
  if (radius <= 0) {
    return QPolygon({QPoint(0, 0)});
  }
  // The octant from 0 to 45 degrees (x falls, y rises), by the midpoint rule.
  std::vector<QPoint> octant;
  for (int x = radius, y = 0, err = 1 - radius; x >= y;) {
    octant.emplace_back(x, y);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
  // One quadrant from (r, 0) to (0, r): the octant, then its mirror image in the diagonal.
  std::vector<QPoint> quadrant = octant;
  for (auto it = octant.rbegin(); it != octant.rend(); ++it) {
    const QPoint mirrored(it->y(), it->x());
    if (mirrored != quadrant.back()) {
      quadrant.push_back(mirrored);
    }
  }
  // Four quadrants, each turned a quarter further; y is negated for the screen (y downwards).
  QPolygon circle;
  for (int turn = 0; turn < 4; ++turn) {
    for (std::size_t i = 0; i + 1 < quadrant.size(); ++i) {
      QPoint p = quadrant[i];
      for (int t = 0; t < turn; ++t) {
        p = QPoint(-p.y(), p.x());
      }
      circle << QPoint(p.x(), -p.y());
    }
  }
  return circle;
}

QImage DoneMarker(int diameter, const QColor& fill) {
  QImage image(diameter, diameter, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // A pixel belongs to the disc when its centre lies within the circle inscribed in the square.
  const double r = diameter / 2.0;
  auto inside = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= diameter || y >= diameter) {
      return false;
    }
    const double dx = x + 0.5 - r;
    const double dy = y + 0.5 - r;
    return dx * dx + dy * dy <= r * r;
  };
  const QRgb outline = qRgb(0, 0, 0);
  const QRgb inner = fill.rgb();
  for (int y = 0; y < diameter; ++y) {
    for (int x = 0; x < diameter; ++x) {
      if (!inside(x, y)) {
        continue;
      }
      const bool edge =
          !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      image.setPixel(x, y, edge ? outline : inner);
    }
  }
  return image;
}

}  // namespace quorix
