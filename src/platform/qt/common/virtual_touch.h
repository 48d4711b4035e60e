// The mouse as a finger on the virtual panel: installed on a window of the program, the left
// button held down touches the virtual panel at the point under the pointer of the window's screen
// and follows it; letting go lifts the finger, and so does a message box that blocks the window or
// the window losing the focus. The window still gets every mouse event.
#pragma once

#include <QObject>
#include <QPointF>

class QWidget;

namespace quorix {

namespace sim {
class VirtualPanelLink;
}

class VirtualPanelFinger : public QObject {
 public:
  // Watches the mouse on `window` (which owns the filter).
  VirtualPanelFinger(sim::VirtualPanelLink& panel, QWidget& window);

  // Lifts the finger if it is down and takes no more touches (the window is closing).
  void Stop();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Touch(bool down, QPointF globalPosition);

  sim::VirtualPanelLink& m_panel;
  QWidget& m_window;
  bool m_down = false;
  bool m_stopped = false;
};

}  // namespace quorix
