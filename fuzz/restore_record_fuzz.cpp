// Reads arbitrary bytes as a service record to restore: either it is refused with a reason, or
// every report it would send is a 65-byte store command its procedure may send.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "records/restore_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const bool before : {false, true}) {
    quorix::RestorePlan plan;
    std::string error;
    if (!quorix::ReadRestorePlan(text, before, plan, error)) {
      if (error.empty()) {
        std::abort();
      }
      continue;
    }
    const auto allowed = quorix::RestorableCommands(plan.procedure);
    for (const quorix::OutputReportBytes& report : plan.reports) {
      const bool listed = std::any_of(allowed.begin(), allowed.end(), [&](const auto& c) {
        return c.code == report[1] && c.type == report[2];
      });
      if (report[0] != 0 || !listed) {
        std::abort();
      }
    }
    const std::string question = quorix::RestoreQuestion(plan);
    if (plan.reports.empty() || std::any_of(question.begin(), question.end(), [](char c) {
          return static_cast<unsigned char>(c) < 0x20 && c != '\n';
        })) {
      std::abort();
    }
    (void)quorix::PanelMismatch(plan, "A1B2", false);
  }
  return 0;
}
