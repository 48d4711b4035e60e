/*
 * Converts between logical and device pixels for screens and painters.
 */
#include "platform/qt/displays/screen_pixels.h"

#include <QPainter>
#include <QScreen>
#include <cmath>

namespace quorix {

QSize DevicePixelSize(const QScreen& screen) {
  const qreal ratio = screen.devicePixelRatio();
  const QSize logical = screen.geometry().size();
  // 1536 x 864 at a ratio of 1.25 gives 1920 x 1080.
  return {static_cast<int>(std::lround(logical.width() * ratio)),
          static_cast<int>(std::lround(logical.height() * ratio))};
}

void PaintInDevicePixels(QPainter& painter, qreal ratio) {
  // A ratio of zero or less leaves the painter unscaled.
  if (ratio > 0) {
    painter.scale(1 / ratio, 1 / ratio);
  }
}

}  // namespace quorix
