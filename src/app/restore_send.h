// Sending the reports of a restore: the pauses and the stop at the first refusal of every run of
// output reports, for a run whose bytes come from a service record.
#pragma once

#include <functional>
#include <string>
#include <vector>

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

// Sends the plan's reports in order: pause(100) before each, write(report), and stops at the
// first one that write refuses.
RestoreOutcome SendRestoreReports(const RestorePlan& plan,
                                  const std::function<bool(const OutputReportBytes&)>& write,
                                  const std::function<void(int ms)>& pause);

// Empty after a complete restore; otherwise what went wrong, for the user.
std::string RestoreError(const RestoreOutcome& outcome);

}  // namespace quorix
