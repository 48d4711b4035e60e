#include "platform/qt/common/virtual_touch.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "sim/virtual_link.h"

namespace quorix {

VirtualPanelFinger::VirtualPanelFinger(sim::VirtualPanelLink& panel, QWidget& window)
    : QObject(&window), m_panel(panel), m_window(window) {
  window.installEventFilter(this);
}

void VirtualPanelFinger::Stop() {
  m_stopped = true;
  if (m_down) {
    m_down = false;
    m_panel.SetScreenTouch(false, 0, 0, 0, 0);
  }
}

bool VirtualPanelFinger::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::WindowBlocked || type == QEvent::WindowDeactivate) && m_down) {
    // A message box took the mouse (the end of a run shows one while the button is held): its
    // release never reaches this window, so the finger lifts here, not in the next run.
    m_down = false;
    m_panel.SetScreenTouch(false, 0, 0, 0, 0);
  }
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
      type == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && !m_stopped) {
      Touch(true, mouse->globalPosition());
    } else if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton) != 0 && m_down) {
      Touch(true, mouse->globalPosition());
    } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton && m_down) {
      Touch(false, mouse->globalPosition());
    }
  }
  return QObject::eventFilter(watched, event);
}

void VirtualPanelFinger::Touch(bool down, QPointF globalPosition) {
  m_down = down;
  // The full-screen display lies on the panel's screen, and so does each identify prompt.
  const QScreen* screen = m_window.screen();
  const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1920, 1080);
  const QPoint at = globalPosition.toPoint() - area.topLeft();
  m_panel.SetScreenTouch(down, at.x(), at.y(), area.width(), area.height());
}

}  // namespace quorix
