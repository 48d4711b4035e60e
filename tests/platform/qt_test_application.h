// The one application object of the Qt and platform tests (offscreen platform), made on first
// use, and what the tests do with it: wait for a condition, send the mouse.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QThread>
#include <QWidget>
#include <chrono>
#include <functional>

namespace quorix::test_support {

inline void EnsureApplication() {
  if (QCoreApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "quorix_platform_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    (void)app;
  }
}

// Runs the GUI thread's events until done() holds or the time is up; returns done().
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
  return true;
}

// The left button pressed (MouseButtonPress), moved with it held (MouseMove) or let go
// (MouseButtonRelease) at the screen point `at`, sent to `window`.
inline void SendMouse(QWidget& window, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent event(type, QPointF(window.mapFromGlobal(at)), QPointF(at), Qt::LeftButton, held,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &event);
}

}  // namespace quorix::test_support
