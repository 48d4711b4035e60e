// A restore handed to the thread that owns the dialog (see WorkerJob): given up before anything
// is sent when the worker does not take it in time.
#pragma once

#include <functional>

#include "app/worker/worker_job.h"
#include "records/restore_send.h"

namespace quorix {

class RestoreJob : public WorkerJob {
 public:
  // `done`, when set, is called on the dialog's thread with the outcome once the job ran.
  RestoreJob(RestorePlan plan, bool force, std::function<void(const RestoreOutcome&)> done = {});

  // Waits as Await does. The outcome, or a refusal saying why there is none.
  RestoreOutcome Wait(std::chrono::milliseconds toStart, std::chrono::milliseconds toFinish);

 private:
  void Work(Dialog& dlg) override;

  const RestorePlan m_plan;
  const bool m_force;
  const std::function<void(const RestoreOutcome&)> m_done;
  RestoreOutcome m_outcome;
};

}  // namespace quorix
