#include "platform/qt/window/window_frame.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMargins>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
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

void FitDialog(QDialog& dialog) {
  const QWindow* handle = dialog.windowHandle();
  if (handle == nullptr || !dialog.isVisible()) {
    return;
  }
  const int width = TitleFitWidth(*handle, dialog.windowTitle(), dialog.width());
  if (width <= dialog.width()) {
    return;
  }
  // A message box sizes itself to its layout whenever that changes: a spacer across its grid
  // makes the layout as wide as the title needs.
  auto* box = qobject_cast<QMessageBox*>(&dialog);
  auto* grid = box != nullptr ? qobject_cast<QGridLayout*>(box->layout()) : nullptr;
  if (grid != nullptr) {
    const QMargins margins = grid->contentsMargins();
    grid->addItem(new QSpacerItem(width - margins.left() - margins.right(), 0), grid->rowCount(), 0,
                  1, grid->columnCount());
  } else {
    dialog.setMinimumWidth(width);
  }
}

// Sees every event of the application; acts after a dialog's own handling of its showing (the
// frame exists only then).
class DialogTitleFitter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange) {
      if (auto* dialog = qobject_cast<QDialog*>(watched); dialog != nullptr && dialog->isWindow()) {
        QMetaObject::invokeMethod(
            this,
            [shown = QPointer<QDialog>(dialog)] {
              if (shown != nullptr) {
                FitDialog(*shown);
              }
            },
            Qt::QueuedConnection);
      }
    }
    return false;
  }
};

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

void FitDialogTitles() {
  if (OnWayland()) {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new DialogTitleFitter(app));
  }
}

}  // namespace quorix
