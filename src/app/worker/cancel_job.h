// A cancel handed to the thread that owns the dialog (see WorkerJob), for quorix-ctl cancel. It
// runs after everything posted before it, so a procedure started just before is the one it ends,
// and it tells what it ended.
#pragma once

#include "app/dialog/dialog.h"
#include "app/worker/worker_job.h"

namespace quorix {

class CancelJob : public WorkerJob {
 public:
  // What the cancel ended (None: no procedure ran); read once Await says Done.
  RunningProcedure Cancelled() const { return m_cancelled; }

 private:
  void Work(Dialog& dlg) override { m_cancelled = dlg.CancelProcedure(); }

  RunningProcedure m_cancelled = RunningProcedure::None;
};

// The procedure as quorix-ctl names it: "the nine-point calibration", "the fine tune", ...;
// "no procedure" for None.
const char* RunningProcedureName(RunningProcedure procedure);

}  // namespace quorix
