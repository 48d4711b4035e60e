// The JSON text of a service record (docs/service-records.md), keys in the documented order,
// indented by two spaces, ending in a newline.
#pragma once

#include <string>

#include "records/service_record.h"

namespace quorix {

std::string WriteServiceRecord(const ServiceRecord& record);

}  // namespace quorix
