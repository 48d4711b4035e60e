// A restore handed to the thread that owns the dialog. Whoever asked for it (the control
// socket's thread, never the GUI thread) may wait for it, with bounds: a worker held up by a
// message box does not take it in time, and then the restore is given up before anything is sent.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "app/restore_send.h"

namespace quorix {

class CQuorixDlg;

class RestoreJob {
 public:
  // `done`, when set, is called on the dialog's thread with the outcome once the job ran.
  RestoreJob(RestorePlan plan, bool force, std::function<void(const RestoreOutcome&)> done = {});

  // On the dialog's thread: runs the restore unless it was given up.
  void Run(CQuorixDlg& dlg);
  // Waits up to `toStart` for the dialog's thread to take the job (else gives it up: nothing is
  // sent), then up to `toFinish` for its end. The outcome, or a refusal saying why there is none.
  RestoreOutcome Wait(std::chrono::milliseconds toStart, std::chrono::milliseconds toFinish);

 private:
  enum class State { Waiting, Running, Done, GivenUp };

  const RestorePlan m_plan;
  const bool m_force;
  const std::function<void(const RestoreOutcome&)> m_done;
  std::mutex m_lock;
  std::condition_variable m_changed;
  State m_state = State::Waiting;
  RestoreOutcome m_outcome;
};

}  // namespace quorix
