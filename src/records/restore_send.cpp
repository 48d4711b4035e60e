/*
 * Writes a restore plan's reports to the panel one by one, then turns the result into a service
 * record or an error text. SendRestoreReports fills a RestoreOutcome, which the other functions
 * only read. The length of its sent list shows how far the run got, and the last entry shows
 * whether a refusal ended it.
 */
#include "records/restore_send.h"

#include <cstdio>

#include "device/report_run.h"

namespace quorix {

RestoreOutcome SendRestoreReports(const RestorePlan& plan, IHidLink& link,
                                  const std::function<void(int ms)>& pause, std::mutex* writeLock) {
  RestoreOutcome outcome;
  outcome.planned = plan.reports.size();
  outcome.sent.reserve(plan.reports.size());
  SendReportRun(plan.reports.size(), pause, [&](std::size_t k) {
    const OutputReportBytes& report = plan.reports[k];
    // Declared inside the callback, so the mutex is held for one write and is free again during
    // the pause before the next report.
    std::unique_lock<std::mutex> lock;
    if (writeLock != nullptr) {
      lock = std::unique_lock<std::mutex>(*writeLock);
    }
    const bool accepted = link.Write(report.data(), report.size());
    outcome.sent.push_back({report, accepted});
    return accepted;
  });
  return outcome;
}

RestoreRecordData RecordOfRestore(const RestorePlan& plan, const RestoreOutcome& outcome) {
  return {plan.file, plan.before, outcome.sent};
}

ServiceRecord RestoreServiceRecord(const RestorePlan& plan, const RestoreOutcome& outcome,
                                   const RecordPanel& panel) {
  const RestoreRecordData data = RecordOfRestore(plan, outcome);
  ServiceRecord record;
  record.procedure = RecordProcedure::Restore;
  record.panel = panel;
  record.reports = data.reports;
  record.outcome = OutcomeOfReports(record.reports);
  // Refused reports stay out of restoreReports: if report 3 of 4 is refused, reports holds three
  // entries and restoreReports two.
  for (const SentReport& sent : data.reports) {
    if (sent.accepted) {
      record.restoreReports.push_back(sent.bytes);
    }
  }
  record.restoredFrom = data.restoredFrom;
  return record;
}

std::string RestoreError(const RestoreOutcome& outcome) {
  if (!outcome.refusal.empty()) {
    return outcome.refusal;
  }
  if (outcome.Complete()) {
    return {};
  }
  // An incomplete send without a refusal text ended at a refused report, so the list is not empty
  // and its last entry is that report.
  const OutputReportBytes& refused = outcome.sent.back().bytes;
  char text[160];
  std::snprintf(text, sizeof text,
                "the panel refused report %zu of %zu (0x%02X, 0x%02X); the rest was not sent, "
                "the panel's earlier values may be partly replaced",
                outcome.sent.size(), outcome.planned, refused[1], refused[2]);
  return text;
}

}  // namespace quorix
