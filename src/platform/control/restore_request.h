// The request with which quorix-ctl hands a restore to the running program, which owns the
// panel: "restore-record BEFORE FORCE PATH", BEFORE and FORCE 0 or 1, PATH the record's absolute
// path (the program reads and checks the record itself). Pure functions, no I/O.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorix {

struct RestoreRequest {
  std::string path;
  bool before = false;
  bool force = false;
};

// The longest restore request line, its line end included.
inline constexpr std::size_t MAX_RESTORE_REQUEST = 4200;

// The request line, without its line end; empty when the path cannot be sent (not absolute,
// a line end or NUL in it, too long).
std::string FormatRestoreRequest(const RestoreRequest& request);

// The restore a request line asks for (an optional "\n" or "\r\n" at its end); nullopt for
// anything else.
std::optional<RestoreRequest> ParseRestoreRequest(std::string_view line);

}  // namespace quorix
