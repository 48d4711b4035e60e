// Reads and checks a service record's JSON text (docs/service-records.md).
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

}  // namespace quorix
