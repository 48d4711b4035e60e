#include "records/service_record.h"

#include <algorithm>

#include "device/output_report.h"

namespace quorix {
namespace {

constexpr std::array<const char*, 6> PROCEDURE_NAMES = {
    "nine-point", "fine-tune", "led-setup", "shortcut-areas", "clear-shortcut", "restore"};

constexpr std::array<const char*, 3> OUTCOME_NAMES = {"stored", "failed", "cancelled"};

// The position of name among names; false when it is none of them.
template <std::size_t N>
bool FindName(const std::array<const char*, N>& names, std::string_view name, std::size_t& out) {
  for (std::size_t i = 0; i < N; ++i) {
    if (name == names[i]) {
      out = i;
      return true;
    }
  }
  return false;
}

}  // namespace

const char* OutcomeName(RecordOutcome outcome) {
  return OUTCOME_NAMES[static_cast<std::size_t>(outcome)];
}

bool OutcomeFromName(std::string_view name, RecordOutcome& out) {
  std::size_t i = 0;
  if (!FindName(OUTCOME_NAMES, name, i)) {
    return false;
  }
  out = static_cast<RecordOutcome>(i);
  return true;
}

RecordOutcome OutcomeOfReports(const std::vector<SentReport>& reports) {
  bool stored = false;
  for (const SentReport& sent : reports) {
    if (sent.bytes[1] != COMMAND_STORE) {
      continue;
    }
    if (!sent.accepted) {
      return RecordOutcome::Failed;
    }
    stored = true;
  }
  return stored ? RecordOutcome::Stored : RecordOutcome::Failed;
}

const char* ProcedureName(RecordProcedure procedure) {
  return PROCEDURE_NAMES[static_cast<std::size_t>(procedure)];
}

bool ProcedureFromName(std::string_view name, RecordProcedure& out) {
  std::size_t i = 0;
  if (!FindName(PROCEDURE_NAMES, name, i)) {
    return false;
  }
  out = static_cast<RecordProcedure>(i);
  return true;
}

std::string RecordStem(const ServiceRecord& record) {
  std::string stem = record.time;
  std::replace(stem.begin(), stem.end(), ':', '-');
  return stem + "-" + ProcedureName(record.procedure);
}

}  // namespace quorix
