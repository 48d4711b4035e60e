// What quorix-ctl says to the running program, as text. One request is one line: a command name
// ("calibrate") or a command id in decimal ("1007"). The answer is one line: "ok" (or "ok: " and
// what was done), "none: " and why there was nothing to do, or "error: " and the reason. Pure
// functions, no I/O: a fuzzer may feed them anything.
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
inline constexpr std::string_view CONTROL_REPLY_DONE_PREFIX = "ok: ";
inline constexpr std::string_view CONTROL_REPLY_NONE_PREFIX = "none: ";
inline constexpr std::string_view CONTROL_REPLY_ERROR_PREFIX = "error: ";

// How the program answers a command.
struct ControlAnswer {
  enum class Kind {
    Done,     // taken; `text`, when set, says what was done
    Nothing,  // taken, but there was nothing to do it on; `text` says so
    Refused,  // not taken; `text` says why
  };
  Kind kind = Kind::Done;
  std::string text;
};

// The answer's line, its line end included (a line end inside `text` becomes a space).
std::string FormatControlReply(const ControlAnswer& answer);
// The text of an answer line after its "ok: ", "none: " or "error: ", without its line end.
std::string_view ControlReplyText(std::string_view reply);

// The names, one per line with what each does, for --help and for an unknown command.
std::string ControlCommandList();

}  // namespace quorix
