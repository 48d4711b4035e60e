// What quorix-ctl says to the running program, as text. One request is one line: a command name
// ("calibrate") or a command id in decimal ("1007"). The answer is one line: "ok", or "error: "
// and the reason. Pure functions, no I/O: a fuzzer may feed them anything.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorix {

struct ControlCommand {
  const char* name;
  int id;  // the command id of the dialog's button or menu entry
  const char* what;
};

// Every named command, in the order --help lists them.
std::span<const ControlCommand> ControlCommands();

// The command id a request asks for: a name of ControlCommands() or a decimal id 0 .. 65535, with
// an optional line end ("\n" or "\r\n"). nullopt for anything else (empty, signs, spaces, other
// names, longer than a request may be).
std::optional<int> ParseControlRequest(std::string_view request);

// The longest request line, its line end included.
inline constexpr std::size_t MAX_CONTROL_REQUEST = 64;

inline constexpr std::string_view CONTROL_REPLY_OK = "ok\n";
inline constexpr std::string_view CONTROL_REPLY_UNKNOWN = "error: unknown command\n";
inline constexpr std::string_view CONTROL_REPLY_REFUSED = "error: refused\n";

// The names, one per line with what each does, for --help and for an unknown command.
std::string ControlCommandList();

}  // namespace quorix
