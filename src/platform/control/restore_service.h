// Restores handed to the running program over the control socket: the record is read and checked
// on the server's thread and sent by the dialog worker, which owns the panel. The server's thread
// waits for the worker (with bounds), the GUI thread never does.
#pragma once

#include <string>

#include "app/worker/dialog_worker.h"
#include "platform/control/control_socket.h"

namespace quorix {

// Reads the record of `request`, runs the restore on the worker and waits for its end: an empty
// string when the panel took every report, else why not (the file refused, the panel closed or
// of another serial, a refusal of the panel, the worker busy).
std::string RestoreThroughWorker(DialogWorker& worker, const RestoreRequest& request);

// Lets `server` take restore requests for `worker`; call before server.Start.
void ServeRestoreRequests(ControlServer& server, DialogWorker& worker);

}  // namespace quorix
