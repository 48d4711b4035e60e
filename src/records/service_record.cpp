#include "records/service_record.h"

#include <algorithm>

namespace quorix {
namespace {

constexpr std::array<const char*, 6> PROCEDURE_NAMES = {
    "nine-point", "fine-tune", "led-setup", "shortcut-areas", "clear-shortcut", "restore"};

}  // namespace

const char* ProcedureName(RecordProcedure procedure) {
  return PROCEDURE_NAMES[static_cast<std::size_t>(procedure)];
}

bool ProcedureFromName(std::string_view name, RecordProcedure& out) {
  for (std::size_t i = 0; i < PROCEDURE_NAMES.size(); ++i) {
    if (name == PROCEDURE_NAMES[i]) {
      out = static_cast<RecordProcedure>(i);
      return true;
    }
  }
  return false;
}

std::string RecordStem(const ServiceRecord& record) {
  std::string stem = record.time;
  std::replace(stem.begin(), stem.end(), ':', '-');
  return stem + "-" + ProcedureName(record.procedure);
}

}  // namespace quorix
