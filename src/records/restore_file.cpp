/*
 * Loads a record file, plans its restore and keeps the file's bare name in the plan.
 */
#include "records/restore_file.h"

#include "records/record_reader.h"

namespace quorix {

bool ReadRestoreFile(const std::string& path, bool before, RestorePlan& out, std::string& error) {
  ServiceRecord record;
  if (!LoadServiceRecord(path, record, error)) {
    return false;
  }
  if (!PlanRestore(record, before, out, error)) {
    error = path + ": " + error;
    return false;
  }
  // Without a slash, npos + 1 wraps to 0 and keeps the whole path.
  out.file = path.substr(path.find_last_of('/') + 1);
  return true;
}

}  // namespace quorix
