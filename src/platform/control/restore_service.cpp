#include "platform/control/restore_service.h"

#include <chrono>
#include <memory>

#include "app/worker/restore_job.h"
#include "records/restore_file.h"

namespace quorix {
namespace {

// The worker may be held up by a message box; a restore it does not take by then is given up.
constexpr std::chrono::milliseconds TO_START{2000};
// Sending takes 100 ms a report, at most MAX_RESTORE_REPORTS of them.
constexpr std::chrono::milliseconds TO_FINISH{2500};

}  // namespace

std::string RestoreThroughWorker(DialogWorker& worker, const RestoreRequest& request) {
  RestorePlan plan;
  std::string error;
  if (!ReadRestoreFile(request.path, request.before, plan, error)) {
    return error;
  }
  auto job = std::make_shared<RestoreJob>(std::move(plan), request.force);
  worker.PostJob(job);
  return RestoreError(job->Wait(TO_START, TO_FINISH));
}

void ServeRestoreRequests(ControlServer& server, DialogWorker& worker) {
  DialogWorker* const target = &worker;
  server.SetRestoreHandler(
      [target](const RestoreRequest& request) { return RestoreThroughWorker(*target, request); });
}

}  // namespace quorix
