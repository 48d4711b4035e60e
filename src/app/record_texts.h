// The message shown when a service record could not be written, in the three languages.
#pragma once

#include <string>

#include "app/texts.h"

namespace quorix {

// "The service record could not be written: REASON. The panel keeps what was stored."
std::string FormatRecordFailure(Language language, const std::string& reason);

}  // namespace quorix
