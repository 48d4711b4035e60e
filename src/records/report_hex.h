// Output reports as the records keep them: 130 lower-case hex digits.
#pragma once

#include <string>
#include <string_view>

#include "records/service_record.h"

namespace quorix {

std::string ReportToHex(const OutputBytes& report);
// False unless text is exactly 130 hex digits (either case).
bool ReportFromHex(std::string_view text, OutputBytes& out);

}  // namespace quorix
