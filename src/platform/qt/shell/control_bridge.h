// quorix-ctl's way into the window: the control server hands each command id to the GUI thread,
// where it runs as clicking its button would; a command that needs the panel while it is closed
// is refused with the reason instead. A cancel is answered once the worker has run it, with
// what it ended (or that no procedure ran).
#pragma once

#include <string>

#include "platform/control/control_socket.h"

namespace quorix {

class MainWindow;

// Starts serving directory's control socket for window; the server must stop before the window
// goes. Returns an empty string, or what went wrong.
std::string ServeControlRequests(ControlServer& server, MainWindow& window,
                                 const std::string& directory);

}  // namespace quorix
