// Sending the reports of a restore: the one runner of a restore, used by the dialog worker (which
// owns the panel while Quorix runs) and by quorix-ctl (which opens the panel itself otherwise).
// The reports go as every run of output reports goes (device/report_run.h): 100 ms before each,
// and the first refusal stops the run.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "device/hid_link.h"
#include "records/restore_plan.h"

namespace quorix {

// What came of a restore: the reports sent, in order, each with whether the panel accepted it
// (the last one refused when the panel refused one), or why none was sent. This is what the
// restore's own service record keeps (procedure "restore").
struct RestoreOutcome {
  std::vector<SentReport> sent;
  std::string refusal;  // why nothing was sent (the panel closed, another panel, ...)
  std::size_t planned = 0;
  bool Complete() const {
    return refusal.empty() && sent.size() == planned && (sent.empty() || sent.back().accepted);
  }
};

// What the restore's own service record (procedure "restore") keeps of it: the record it restored
// from ("restored_from", the file name), whether it put back the earlier state, and every report
// sent with its accepted flag ("reports"; they are also its "restore_reports" when all were
// accepted). A restore that sent nothing writes no record: `reports` is empty then.
struct RestoreRecordData {
  std::string restoredFrom;
  bool before = false;
  std::vector<SentReport> reports;
};
RestoreRecordData RecordOfRestore(const RestorePlan& plan, const RestoreOutcome& outcome);
// The restore's own service record, of the panel it went to; time, host and screen are the
// sink's to add.
ServiceRecord RestoreServiceRecord(const RestorePlan& plan, const RestoreOutcome& outcome,
                                   const RecordPanel& panel);

// Writes the plan's reports in order to link, which has the panel open: pause(100) before each,
// each write under writeLock when one is given, and stops at the first one the link refuses.
// The outcome holds every report written with whether it was accepted.
RestoreOutcome SendRestoreReports(const RestorePlan& plan, IHidLink& link,
                                  const std::function<void(int ms)>& pause,
                                  std::mutex* writeLock = nullptr);

// Empty after a complete restore; otherwise what went wrong, for the user.
std::string RestoreError(const RestoreOutcome& outcome);

}  // namespace quorix
