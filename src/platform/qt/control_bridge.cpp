/*
 * Passes control requests to the window, which may refuse an id before its command is queued.
 */
#include "platform/qt/control_bridge.h"

#include <QMetaObject>

#include "platform/qt/main_window.h"

namespace quorix {

std::string ServeControlRequests(ControlServer& server, MainWindow& window,
                                 const std::string& directory) {
  MainWindow* target = &window;
  return server.Start(directory, [target](int id) {
    std::string refusal = target->ControlRefusal(id);
    if (refusal.empty()) {
      // Queued, so the command runs from the event loop of the window's thread and the reply does
      // not wait for it.
      QMetaObject::invokeMethod(
          target, [target, id] { target->RunCommand(id); }, Qt::QueuedConnection);
    }
    return refusal;
  });
}

}  // namespace quorix
