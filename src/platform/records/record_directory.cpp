/*
 * Picks the directory for the records from the environment and makes it ready for writing.
 * RecordDirectory gives "" when the environment names no place, and EnsureDirectory turns that ""
 * into an error message, so the result of the one can go straight to the other.
 */
#include "platform/records/record_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quorix {

std::string RecordDirectory() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative value such as "data" is passed over like an unset one, and HOME then decides.
  if (data != nullptr && data[0] == '/') {
    return std::string(data) + "/quorix/records";
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    return {};
  }
  return std::string(home) + "/.local/share/quorix/records";
}

bool EnsureDirectory(const std::string& directory, std::string& error) {
  if (directory.empty()) {
    error = "no directory for the records (neither XDG_DATA_HOME nor HOME is set)";
    return false;
  }
  // Makes each prefix that ends before a slash or at the end: "/a/b" gives "/a", then "/a/b".
  // Starting at 1 keeps the leading slash from giving an empty prefix.
  for (std::size_t at = 1; at <= directory.size(); ++at) {
    if (at < directory.size() && directory[at] != '/') {
      continue;
    }
    const std::string part = directory.substr(0, at);
    // EEXIST also comes when a plain file has the name, so the stat after the loop has to tell
    // whether the whole path is a directory.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = part + ": " + std::strerror(errno);
      return false;
    }
  }
  struct stat st {};
  if (stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = directory + ": not a directory";
    return false;
  }
  if (access(directory.c_str(), W_OK | X_OK) != 0) {
    error = directory + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace quorix
