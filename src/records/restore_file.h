// Reading a service record file for a restore: only a regular file, never more than one byte past
// the largest record.
#pragma once

#include <string>

#include "records/restore_plan.h"

namespace quorix {

// Reads the record at path and its plan (ReadRestorePlan). False with a reason in `error` when
// the file cannot be read, is larger than a record may be, or is no record to restore.
bool ReadRestoreFile(const std::string& path, bool before, RestorePlan& out, std::string& error);

}  // namespace quorix
