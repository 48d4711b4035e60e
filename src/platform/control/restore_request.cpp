/*
 * Builds and parses the restore request line; both directions apply SendablePath, so a line the
 * formatter returns non-empty is one the parser accepts.
 */
#include "platform/control/restore_request.h"

namespace quorix {
namespace {

constexpr std::string_view PREFIX = "restore-record ";

// The 4 is the two flags with their spaces, the 2 leaves room for "\r\n": with the 15-character
// prefix a path may have at most 4179 characters. The explicit length 3 keeps the NUL in the
// search set.
bool SendablePath(std::string_view path) {
  return !path.empty() && path.front() == '/' &&
         path.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos &&
         PREFIX.size() + 4 + path.size() + 2 <= MAX_RESTORE_REQUEST;
}

std::optional<bool> Flag(char c) {
  if (c == '0' || c == '1') {
    return c == '1';
  }
  return std::nullopt;
}

}  // namespace

std::string FormatRestoreRequest(const RestoreRequest& request) {
  if (!SendablePath(request.path)) {
    return {};
  }
  std::string line(PREFIX);
  line += request.before ? "1 " : "0 ";
  line += request.force ? "1 " : "0 ";
  return line + request.path;
}

std::optional<RestoreRequest> ParseRestoreRequest(std::string_view line) {
  if (line.ends_with("\r\n")) {
    line.remove_suffix(2);
  } else if (line.ends_with('\n')) {
    line.remove_suffix(1);
  }
  // Guarantees that line[0] to line[3] and substr(4) below are in range.
  if (!line.starts_with(PREFIX) || line.size() < PREFIX.size() + 4) {
    return std::nullopt;
  }
  line.remove_prefix(PREFIX.size());
  const std::optional<bool> before = Flag(line[0]);
  const std::optional<bool> force = Flag(line[2]);
  const std::string_view path = line.substr(4);
  if (!before || !force || line[1] != ' ' || line[3] != ' ' || !SendablePath(path)) {
    return std::nullopt;
  }
  return RestoreRequest{std::string(path), *before, *force};
}

}  // namespace quorix
