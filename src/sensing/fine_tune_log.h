// The fine-tune log "finetune.txt": one record appended per accepted fine tune.
#pragma once

#include <cstdint>
#include <string>

namespace quorix {

// The record "Nled_L=%d, Nled_R=%d, diff=%f\n\r\n\r" as it lies on disk: every line feed is
// written as carriage return + line feed.
std::string FormatFineTuneRecord(std::int32_t nledL, std::int32_t nledR, double spread);

// Appends the record to the file at `path`, creating the file when it is missing and keeping all
// earlier content; the record is flushed to the disk before the file is closed. Returns false
// when the file cannot be opened or written, with the system's text for the failure in
// *errorText (when errorText is not null).
bool AppendFineTuneLog(const std::string& path, std::int32_t nledL, std::int32_t nledR,
                       double spread, std::string* errorText);

}  // namespace quorix
