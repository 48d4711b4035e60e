#include "platform/qt/window_frame.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMargins>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace quorix {
namespace {

// Qt's own title bar on Wayland (its "bradient" decoration): the title's font size, and the room
// right of the title that its close, maximise and minimise buttons take (three 18-pixel buttons,
// their spacing, the margin), with a few pixels to spare.
constexpr int TITLE_PIXEL_SIZE = 14;
constexpr int TITLE_RIGHT_ROOM = 8 + 3 * 18 + 2 * 5 + 5 + 4;

bool OnWayland() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

bool PlatformPlacesWindows() {
  return !OnWayland();
}

int TitleFitWidth(const QWindow& window, const QString& title, int clientWidth) {
  const QMargins frame = window.frameMargins();
  if (!OnWayland() || frame.isNull() || title.isEmpty()) {
    return clientWidth;
  }
  QFont drawn = QGuiApplication::font();
  drawn.setPixelSize(TITLE_PIXEL_SIZE);
  const qreal measured = QFontMetricsF(QGuiApplication::font()).horizontalAdvance(title);
  const qreal shown = QFontMetricsF(drawn).horizontalAdvance(title);
  // The title starts at (frame width - measured) / 2 and must end `TITLE_RIGHT_ROOM` before the
  // frame's right edge.
  const int frameWidth = static_cast<int>(std::ceil(2 * shown - measured + 2 * TITLE_RIGHT_ROOM));
  return std::max(clientWidth, frameWidth - frame.left() - frame.right());
}

}  // namespace quorix
