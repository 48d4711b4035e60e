#include "records/restore_file.h"

#include <cstdio>
#include <memory>

#include "base/regular_file.h"

namespace quorix {

bool ReadRestoreFile(const std::string& path, bool before, RestorePlan& out, std::string& error) {
  int openError = 0;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      OpenRegularFile(path, FileMode::Read, &openError), &std::fclose);
  if (!file) {
    error = "cannot read " + path + ": " + FileErrorText(openError);
    return false;
  }
  // One byte more than a record may have tells an oversized file without reading all of it.
  std::string text(MAX_RECORD_BYTES + 1, '\0');
  const std::size_t length = std::fread(text.data(), 1, text.size(), file.get());
  if (std::ferror(file.get())) {
    error = "cannot read " + path;
    return false;
  }
  text.resize(length);
  if (!ReadRestorePlan(text, before, out, error)) {
    error = path + ": " + error;
    return false;
  }
  out.file = path.substr(path.find_last_of('/') + 1);
  return true;
}

}  // namespace quorix
