/*
 * Hands one job between two threads through m_state, which changes only under m_lock: Waiting,
 * Running, Done, or Waiting, GivenUp.
 */
#include "app/worker/worker_job.h"

namespace quorix {

void WorkerJob::Run(Dialog& dlg) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_state != State::Waiting) {
      return;
    }
    m_state = State::Running;
  }
  m_changed.notify_all();
  // Called without the lock, so that Await can time out while the work goes on.
  Work(dlg);
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_state = State::Done;
  }
  m_changed.notify_all();
}

WorkerJob::Waited WorkerJob::Await(std::chrono::milliseconds toStart,
                                   std::chrono::milliseconds toFinish) {
  std::unique_lock<std::mutex> lock(m_lock);
  if (!m_changed.wait_for(lock, toStart, [this] { return m_state != State::Waiting; })) {
    // The lock is held again here, so Run either took the job before or finds it given up.
    m_state = State::GivenUp;
    return Waited::NotTaken;
  }
  if (!m_changed.wait_for(lock, toFinish, [this] { return m_state == State::Done; })) {
    return Waited::NotFinished;
  }
  return Waited::Done;
}

}  // namespace quorix
