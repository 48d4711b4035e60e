// Reads and checks a service record: its JSON text, or its file (docs/service-records.md). The one
// reader of records: listing, the check's additions and the restore all read through it.
#pragma once

#include <string>
#include <string_view>

#include "records/service_record.h"

namespace quorix {

// Fills out from json and returns true; or returns false with a one-line reason in error (the
// field at fault and what is wrong with it), out then unspecified. Refused: text over
// RECORD_MAX_BYTES (before parsing), text that is not JSON, another format or version, a missing
// field or one of the wrong type or size, a report that is not 130 hex digits.
bool ReadServiceRecord(std::string_view json, ServiceRecord& out, std::string& error);

// Reads the record file at path (only a regular file, never more than one byte past
// RECORD_MAX_BYTES) and checks it as ReadServiceRecord does. False with the reason in error:
// "cannot read PATH: WHY" when the file cannot be read, "PATH: REASON" when it is no record.
bool LoadServiceRecord(const std::string& path, ServiceRecord& out, std::string& error);

}  // namespace quorix
