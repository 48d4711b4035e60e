// Work handed to the thread that owns the dialog. Whoever asked for it (the control socket's
// thread, never the GUI thread) may wait for it, with bounds: a worker held up by a message box
// does not take it in time, and then the job is given up and never runs.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace quorix {

class Dialog;

class WorkerJob {
 public:
  WorkerJob() = default;
  virtual ~WorkerJob() = default;
  WorkerJob(const WorkerJob&) = delete;
  WorkerJob& operator=(const WorkerJob&) = delete;

  // On the dialog's thread: does the work unless the job was given up.
  void Run(Dialog& dlg);

  enum class Waited {
    Done,        // the work is done: its result may be read
    NotTaken,    // the dialog's thread did not take it in time: given up, it never runs
    NotFinished  // it was taken but had not ended in time
  };
  // Waits up to `toStart` for the dialog's thread to take the job (else gives it up), then up to
  // `toFinish` for its end.
  Waited Await(std::chrono::milliseconds toStart, std::chrono::milliseconds toFinish);

 protected:
  // The work, on the dialog's thread; what it leaves in the job is read after Await says Done.
  virtual void Work(Dialog& dlg) = 0;

 private:
  enum class State { Waiting, Running, Done, GivenUp };

  std::mutex m_lock;
  std::condition_variable m_changed;
  State m_state = State::Waiting;
};

}  // namespace quorix
