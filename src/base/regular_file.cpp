#include "base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace quorix {
namespace {

void Report(int* error, int value) {
  if (error != nullptr) {
    *error = value;
  }
}

// The error for a path whose status is `st`, or 0 for a regular file.
int KindError(const struct stat& st) {
  if (S_ISREG(st.st_mode)) {
    return 0;
  }
  return S_ISDIR(st.st_mode) ? EISDIR : NOT_A_REGULAR_FILE;
}

}  // namespace

std::FILE* OpenRegularFile(const std::string& path, FileMode mode, int* error) {
  // Refuse what is not a regular file before opening it: opening a FIFO for writing without a
  // reader fails with an unhelpful error, and without O_NONBLOCK opening it would wait forever.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (const int kind = KindError(st); kind != 0) {
      Report(error, kind);
      return nullptr;
    }
  } else if (errno != ENOENT || mode == FileMode::Read) {
    Report(error, errno);
    return nullptr;
  }
  // O_NONBLOCK also covers a FIFO put in place between the check and the open.
  const int flags = (mode == FileMode::Read ? O_RDONLY : (O_WRONLY | O_APPEND | O_CREAT)) |
                    O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    Report(error, errno);
    return nullptr;
  }
  if (::fstat(fd, &st) != 0 || KindError(st) != 0) {
    const int kind = KindError(st);
    ::close(fd);
    Report(error, kind != 0 ? kind : EIO);
    return nullptr;
  }
  // A regular file: ordinary blocking reads and writes from here on.
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) {
    ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  }
  std::FILE* file = ::fdopen(fd, mode == FileMode::Read ? "rb" : "ab");
  if (file == nullptr) {
    Report(error, errno);
    ::close(fd);
  }
  return file;
}

bool SyncFile(std::FILE* file, int* error) {
  if (::fsync(::fileno(file)) != 0 && errno != EINVAL) {
    // EINVAL: the file does not support synchronisation; the data is handed over all the same.
    Report(error, errno);
    return false;
  }
  return true;
}

std::string FileErrorText(int error) {
  if (error == NOT_A_REGULAR_FILE) {
    return "Not a regular file";
  }
  return std::error_code(error != 0 ? error : EIO, std::generic_category()).message();
}

}  // namespace quorix
