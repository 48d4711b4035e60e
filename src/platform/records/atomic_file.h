// Writes a file so that it is either complete under its name or not there at all: a temporary
// file in the same directory, written, synced, renamed to its name (never over an existing file),
// then the directory synced.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorix {

// The system calls of an atomic write, one virtual each so that a test can make any of them fail.
// Each returns 0 or the errno of its failure.
class FileSteps {
 public:
  virtual ~FileSteps() = default;
  // Makes and opens a new file from pattern (ending in "XXXXXX", replaced in place).
  virtual int MakeTemporary(std::string& pattern, int& fd);
  virtual int Write(int fd, const char* data, std::size_t length);
  virtual int Sync(int fd);
  virtual int Close(int fd);
  // Renames from to `to`; unless replace, not over an existing `to` (EEXIST then).
  virtual int Rename(const std::string& from, const std::string& to, bool replace);
  virtual int SyncDirectory(const std::string& directory);
  virtual void Remove(const std::string& path);
};

// Writes content to directory/name. Returns 0, or the errno of the step that failed with that
// step named in error ("write: No space left on device"); the temporary file is then removed and
// directory/name is as it was. Unless replace, EEXIST when directory/name exists already.
int WriteFileAtomically(const std::string& directory, const std::string& name,
                        std::string_view content, bool replace, std::string& error,
                        FileSteps& steps);
int WriteFileAtomically(const std::string& directory, const std::string& name,
                        std::string_view content, bool replace, std::string& error);

}  // namespace quorix
