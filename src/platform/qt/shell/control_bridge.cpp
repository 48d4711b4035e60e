#include "platform/qt/shell/control_bridge.h"

#include <QMetaObject>
#include <chrono>
#include <memory>

#include "app/dialog/control_ids.h"
#include "app/worker/cancel_job.h"
#include "platform/qt/window/main_window.h"

namespace quorix {
namespace {

// The worker may be held up by a message box or a procedure's pause; a cancel it does not take
// by then is given up. Once taken, it ends at once (a few reports to the panel at most).
constexpr std::chrono::milliseconds CANCEL_TO_START{2000};
constexpr std::chrono::milliseconds CANCEL_TO_FINISH{2000};

// The cancel goes the way of every command, through the GUI thread to the worker, so that it
// comes after the commands handed over before it (a fine tune asked for just before is the one
// it ends); the answer waits for the worker to have run it.
ControlAnswer CancelThroughWindow(MainWindow& window) {
  auto job = std::make_shared<CancelJob>();
  MainWindow* target = &window;
  QMetaObject::invokeMethod(
      target, [target, job] { target->RunCommand(IDC_CANCEL_PROCEDURE, job); },
      Qt::QueuedConnection);
  switch (job->Await(CANCEL_TO_START, CANCEL_TO_FINISH)) {
    case WorkerJob::Waited::Done:
      break;
    case WorkerJob::Waited::NotTaken:
      return {ControlAnswer::Kind::Refused,
              "Quorix is busy (a message box may be open); nothing was cancelled"};
    case WorkerJob::Waited::NotFinished:
      return {ControlAnswer::Kind::Refused, "Quorix did not finish the cancel in time"};
  }
  if (job->Cancelled() == RunningProcedure::None) {
    return {ControlAnswer::Kind::Nothing, "nothing to cancel: no procedure runs"};
  }
  return {ControlAnswer::Kind::Done,
          std::string("cancelled ") + RunningProcedureName(job->Cancelled())};
}

}  // namespace

std::string ServeControlRequests(ControlServer& server, MainWindow& window,
                                 const std::string& directory) {
  MainWindow* target = &window;
  server.SetAnsweredCommand(IDC_CANCEL_PROCEDURE,
                            [target] { return CancelThroughWindow(*target); });
  return server.Start(directory, [target](int id) {
    std::string refusal = target->ControlRefusal(id);
    if (refusal.empty()) {
      QMetaObject::invokeMethod(
          target, [target, id] { target->RunCommand(id); }, Qt::QueuedConnection);
    }
    return refusal;
  });
}

}  // namespace quorix
