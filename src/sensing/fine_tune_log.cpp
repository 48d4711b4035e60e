#include "sensing/fine_tune_log.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define QUORIX_HAVE_FSYNC 1
#endif

namespace quorix {
namespace {

constexpr const char* RECORD_FORMAT = "Nled_L=%d, Nled_R=%d, diff=%f\n\r\n\r";

void SetError(std::string* errorText, int error) {
  if (errorText != nullptr) {
    *errorText = std::error_code(error != 0 ? error : EIO, std::generic_category()).message();
  }
}

}  // namespace

std::string FormatFineTuneRecord(std::int32_t nledL, std::int32_t nledR, double spread) {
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
  errno = 0;
  // Append mode: created when missing, never truncated, every write goes to the end.
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) {
    SetError(errorText, errno);
    return false;
  }
  errno = 0;
  bool written =
      std::fwrite(record.data(), 1, record.size(), file) == record.size() && std::fflush(file) == 0;
  int error = errno;
#ifdef QUORIX_HAVE_FSYNC
  if (written && fsync(fileno(file)) != 0 && errno != EINVAL) {
    // EINVAL: the file does not support synchronisation (a pipe or a device); the data is
    // handed over all the same.
    written = false;
    error = errno;
  }
#endif
  errno = 0;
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
