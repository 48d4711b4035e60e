// Sending the reports of a restore: the pauses and the stop at the first refusal of every run of
// output reports, for a run whose bytes come from a service record.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "device/restore_plan.h"

namespace quorix {

// One report of a restore as it went to the panel.
struct SentReport {
  OutputReportBytes bytes{};
  bool accepted = false;
};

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

// Sends the plan's reports in order: pause(100) before each, write(report), and stops at the
// first one that write refuses.
RestoreOutcome SendRestoreReports(const RestorePlan& plan,
                                  const std::function<bool(const OutputReportBytes&)>& write,
                                  const std::function<void(int ms)>& pause);

// Empty after a complete restore; otherwise what went wrong, for the user.
std::string RestoreError(const RestoreOutcome& outcome);

}  // namespace quorix
