// Opening the program's own files (the geometry file, the fine-tune log) safely: only a regular
// file is ever opened, and opening never blocks. Something else standing at the path (a FIFO, a
// device, a socket) counts as a file that cannot be opened. The one place where the core uses
// the operating system's file calls.
#pragma once

#include <cstdio>
#include <string>

namespace quorix {

// What OpenRegularFile reports for a path that names something other than a regular file or a
// directory. Other failures report the system's errno value.
inline constexpr int NOT_A_REGULAR_FILE = -1;

enum class FileMode {
  Read,    // read from the start
  Append,  // write at the end; created (0666 less the umask) when missing, never truncated
};

// Opens the regular file at path. Returns nullptr and sets *error (when not null) on failure:
// the errno value, EISDIR for a directory, NOT_A_REGULAR_FILE for anything else that is not a
// regular file.
std::FILE* OpenRegularFile(const std::string& path, FileMode mode, int* error);

// Hands what was written to the storage device; true when done, or when the file does not support
// it. Sets *error on failure.
bool SyncFile(std::FILE* file, int* error);

// The text of an error that OpenRegularFile or SyncFile reported.
std::string FileErrorText(int error);

}  // namespace quorix
