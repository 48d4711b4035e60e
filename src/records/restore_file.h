// Reading a service record file for a restore: the record's reader (LoadServiceRecord), then what
// it may put back (PlanRestore).
#pragma once

#include <string>

#include "records/restore_plan.h"

namespace quorix {

// Reads the record at path and its plan (PlanRestore). False with a reason in `error` when
// the file cannot be read, is larger than a record may be, or is no record to restore.
bool ReadRestoreFile(const std::string& path, bool before, RestorePlan& out, std::string& error);

}  // namespace quorix
