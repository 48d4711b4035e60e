/*
 * Runs a restore plan on the dialog's thread and gives the outcome to an optional callback and to
 * the thread blocked in Wait.
 */
#include "app/worker/restore_job.h"

#include <utility>

#include "app/dialog/dialog.h"

namespace quorix {

RestoreJob::RestoreJob(RestorePlan plan, bool force,
                       std::function<void(const RestoreOutcome&)> done)
    : m_plan(std::move(plan)), m_force(force), m_done(std::move(done)) {}

void RestoreJob::Work(Dialog& dlg) {
  m_outcome = dlg.Restore(m_plan, m_force);
  // Runs before the job counts as done, so a slow callback uses up the waiter's toFinish time.
  if (m_done) {
    m_done(m_outcome);
  }
}

RestoreOutcome RestoreJob::Wait(std::chrono::milliseconds toStart,
                                std::chrono::milliseconds toFinish) {
  RestoreOutcome none;
  none.planned = m_plan.reports.size();
  switch (Await(toStart, toFinish)) {
    case Waited::Done:
      // Work wrote m_outcome before Done was set under the job's lock, so this read needs none.
      return m_outcome;
    case Waited::NotTaken:
      none.refusal = "Quorix is busy (a message box may be open); nothing was sent";
      break;
    case Waited::NotFinished:
      none.refusal = "Quorix did not finish the restore in time; the panel may be partly restored";
      break;
  }
  return none;
}

}  // namespace quorix
