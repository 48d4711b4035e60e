// The texts of the service records in the window, in the three languages.
#pragma once

#include <string>

#include "app/texts/texts.h"

namespace quorix {

// "The service record could not be written: REASON. The panel keeps what was stored."
std::string FormatRecordFailure(Language language, const std::string& reason);

// The window menu's entry that opens the newest service record, and what it says when there is
// none in directory.
const char* OpenRecordMenuText(Language language);
std::string FormatNoRecord(Language language, const std::string& directory);

// The labels of the site and the technician, in the window's fields and the record's PDF.
const char* SiteLabelText(Language language);
const char* TechnicianLabelText(Language language);

}  // namespace quorix
