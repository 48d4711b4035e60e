/*
 * Turns a desktop point into one relative to the primary screen's top left corner and passes it on
 * with that screen's size.
 */
#include "platform/qt/virtual_touch.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include "sim/virtual_link.h"

namespace quorix {

void TouchVirtualPanel(sim::VirtualPanelLink& panel, bool down, QPointF globalPosition) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1920, 1080);
  // Not clamped: a point left of or above the primary screen gives negative coordinates.
  const QPoint at = globalPosition.toPoint() - area.topLeft();
  panel.SetScreenTouch(down, at.x(), at.y(), area.width(), area.height());
}

}  // namespace quorix
