/*
 * Hands one restore from a waiting thread to the dialog's thread through a state guarded by m_lock
 * and signalled by m_changed. Run claims the job by leaving Waiting for Running, Wait abandons it
 * by leaving Waiting for GivenUp, and the lock lets just one of them win.
 */
#include "app/restore_job.h"

#include <utility>

#include "app/quorix_dlg.h"

namespace quorix {

RestoreJob::RestoreJob(RestorePlan plan, bool force,
                       std::function<void(const RestoreOutcome&)> done)
    : m_plan(std::move(plan)), m_force(force), m_done(std::move(done)) {}

void RestoreJob::Run(CQuorixDlg& dlg) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_state != State::Waiting) {
      return;
    }
    m_state = State::Running;
  }
  m_changed.notify_all();
  // Runs unlocked, so Wait can time out meanwhile.
  RestoreOutcome outcome = dlg.Restore(m_plan, m_force);
  if (m_done) {
    m_done(outcome);
  }
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // Moved only after m_done has read it.
    m_outcome = std::move(outcome);
    m_state = State::Done;
  }
  m_changed.notify_all();
}

RestoreOutcome RestoreJob::Wait(std::chrono::milliseconds toStart,
                                std::chrono::milliseconds toFinish) {
  std::unique_lock<std::mutex> lock(m_lock);
  RestoreOutcome none;
  none.planned = m_plan.reports.size();
  if (!m_changed.wait_for(lock, toStart, [this] { return m_state != State::Waiting; })) {
    m_state = State::GivenUp;
    none.refusal = "Quorix is busy (a message box may be open); nothing was sent";
    return none;
  }
  if (!m_changed.wait_for(lock, toFinish, [this] { return m_state == State::Done; })) {
    // The state stays Running: the restore continues and m_done still gets its outcome.
    none.refusal = "Quorix did not finish the restore in time; the panel may be partly restored";
    return none;
  }
  return m_outcome;
}

}  // namespace quorix
