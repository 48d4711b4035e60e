/*
 * Turns one fine-tune result into text and appends it to a log file. The record is built
 * completely in memory with its line ends already converted, so it goes out as one block whose
 * byte count can be checked. Write, flush, sync and close must each succeed, and the first failure
 * decides the error text.
 */
#include "sensing/fine_tune_log.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "base/regular_file.h"

namespace quorix {
namespace {

constexpr const char* RECORD_FORMAT = "Nled_L=%d, Nled_R=%d, diff=%f\n\r\n\r";

void SetError(std::string* errorText, int error) {
  if (errorText != nullptr) {
    *errorText = FileErrorText(error);
  }
}

}  // namespace

std::string FormatFineTuneRecord(std::int32_t nledL, std::int32_t nledR, double spread) {
  // This call only measures, as the length varies with the values; the buffer's extra byte takes
  // the terminating zero.
  const int length = std::snprintf(nullptr, 0, RECORD_FORMAT, static_cast<int>(nledL),
                                   static_cast<int>(nledR), spread);
  if (length <= 0) {
    return {};
  }
  std::vector<char> text(static_cast<std::size_t>(length) + 1);
  std::snprintf(text.data(), text.size(), RECORD_FORMAT, static_cast<int>(nledL),
                static_cast<int>(nledR), spread);
  std::string record;
  record.reserve(static_cast<std::size_t>(length) + 4);
  for (int i = 0; i < length; ++i) {
    const char c = text[static_cast<std::size_t>(i)];
    // The tail \n\r\n\r thus becomes \r\n\r\r\n\r, two bytes longer.
    if (c == '\n') {
      record.push_back('\r');
    }
    record.push_back(c);
  }
  return record;
}

bool AppendFineTuneLog(const std::string& path, std::int32_t nledL, std::int32_t nledR,
                       double spread, std::string* errorText) {
  const std::string record = FormatFineTuneRecord(nledL, nledR, spread);
  // Append mode: created when missing, never truncated, every write goes to the end. Only a
  // regular file is opened, without waiting.
  int openError = 0;
  std::FILE* file = OpenRegularFile(path, FileMode::Append, &openError);
  if (file == nullptr) {
    SetError(errorText, openError);
    return false;
  }
  errno = 0;
  bool written =
      std::fwrite(record.data(), 1, record.size(), file) == record.size() && std::fflush(file) == 0;
  int error = errno;
  if (written && !SyncFile(file, &error)) {
    written = false;
  }
  errno = 0;
  // Closes even after a failed write to release the handle; a close error counts only if nothing
  // failed earlier.
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    SetError(errorText, error);
    return false;
  }
  return true;
}

}  // namespace quorix
