/*
 * Writes a file so that its name never shows half-written content: the bytes go to a hidden
 * temporary file, are synced and closed, and only then renamed into place, after which the
 * directory is synced. FileSteps wraps the system calls and, except for Remove, returns 0 or the
 * errno; WriteFileAtomically runs them in order.
 */
#include "platform/records/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorix {

int FileSteps::MakeTemporary(std::string& pattern, int& fd) {
  // mkostemp replaces the Xs in pattern itself, so the caller's string names the created file
  // afterwards.
  fd = mkostemp(pattern.data(), O_CLOEXEC);
  return fd < 0 ? errno : 0;
}

int FileSteps::Write(int fd, const char* data, std::size_t length) {
  // write may take fewer bytes than asked: if it takes 4 of 10, the next round goes on with the
  // other 6.
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return 0;
}

int FileSteps::Sync(int fd) {
  return fsync(fd) != 0 ? errno : 0;
}

int FileSteps::Close(int fd) {
  return close(fd) != 0 ? errno : 0;
}

int FileSteps::Rename(const std::string& from, const std::string& to, bool replace) {
  // Without replace, an existing target makes the rename fail with EEXIST and keeps its content.
  const unsigned flags = replace ? 0U : RENAME_NOREPLACE;
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) != 0 ? errno : 0;
}

int FileSteps::SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return errno;
  }
  // errno is taken before close, which could change it.
  const int result = fsync(fd) != 0 ? errno : 0;
  close(fd);
  return result;
}

void FileSteps::Remove(const std::string& path) {
  unlink(path.c_str());
}

int WriteFileAtomically(const std::string& directory, const std::string& name,
                        std::string_view content, bool replace, std::string& error,
                        FileSteps& steps) {
  auto fail = [&error](const char* step, int code) {
    error = std::string(step) + ": " + std::strerror(code);
    return code;
  };
  // In the target's own directory, because a rename cannot cross file systems.
  std::string temporary = directory + "/." + name + ".XXXXXX";
  int fd = -1;
  if (const int e = steps.MakeTemporary(temporary, fd); e != 0) {
    return fail("create", e);
  }
  // e keeps the first error and step names where it arose.
  int e = steps.Write(fd, content.data(), content.size());
  const char* step = "write";
  if (e == 0) {
    e = steps.Sync(fd);
    step = "sync";
  }
  // A failed close after a good write can mean the data never reached the disk.
  if (const int closed = steps.Close(fd); e == 0 && closed != 0) {
    e = closed;
    step = "close";
  }
  if (e == 0) {
    e = steps.Rename(temporary, directory + "/" + name, replace);
    step = "rename";
  }
  if (e != 0) {
    steps.Remove(temporary);
    return fail(step, e);
  }
  // The file is complete under its name; a directory that cannot be synced may lose the name
  // in a power cut, which is said like any other failure.
  if (const int synced = steps.SyncDirectory(directory); synced != 0) {
    // The new content is already in place here, so an error does not always mean that the old file
    // remains.
    return fail("sync directory", synced);
  }
  return 0;
}

int WriteFileAtomically(const std::string& directory, const std::string& name,
                        std::string_view content, bool replace, std::string& error) {
  FileSteps steps;
  return WriteFileAtomically(directory, name, content, replace, error, steps);
}

}  // namespace quorix
