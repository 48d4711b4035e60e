/*
 * Translates between the text of the control protocol and the program's command ids and answers. A
 * request is looked up in one table of names and, failing that, read as a decimal id; the same
 * table produces the help text. Replies are built with one of three prefixes, and the reverse
 * function strips that prefix again, so both must use the same constants.
 */
#include "platform/control/control_message.h"

#include <algorithm>

#include "app/dialog/control_ids.h"

namespace quorix {
namespace {

// The order here is the order of the help text. A name must not consist of digits alone, as names
// are looked up before ids and would hide the id.
constexpr ControlCommand kCommands[] = {
    {"calibrate", IDC_CALIBRATE, "ask to calibrate, then offer the system choice"},
    {"set-system", IDC_SET_SYSTEM, "send the chosen system and start the nine-point run"},
    {"calibrate-step", IDC_NINE_POINT_STEP, "start (or step) the nine-point run"},
    {"fine-tune", IDC_FINE_TUNE, "start (or step) the twelve-point fine tune"},
    {"auto-set-para", IDC_AUTO_SET_PARA, "start the LED parameter setup"},
    {"display-para", IDC_DISPLAY_PARA, "show the panel parameters"},
    {"toggle-touch", IDC_TOUCH_OUTPUT, "switch the panel's touch output off or on"},
    {"shortcut-8", IDC_SHORTCUT8, "teach both shortcut areas (eight corners)"},
    {"shortcut-4", IDC_SHORTCUT4, "teach the first shortcut area (four corners)"},
    {"clear-shortcut", IDC_CLEAR_SHORTCUT, "clear the shortcut areas"},
    {"open-usb", IDC_OPEN_USB, "open the panel"},
    {"close-usb", IDC_CLOSE_USB, "close the panel"},
    {"sensor-view", IDC_SENSOR_VIEW, "open the sensor view (what each sensor sees, the touches)"},
    {"identify", IDC_IDENTIFY_SCREEN,
     "find the panel's screen by touch: each screen asks for a touch in turn (as the screen "
     "chooser's button does)"},
    {"about", IDM_ABOUT, "show the About box"},
    {"show", IDC_SHOW_WINDOW, "show the window and bring it to the front (also after quit)"},
    {"service", IDC_SERVICE_MODE, "show the maintenance buttons, as --service does"},
    {"cancel", IDC_CANCEL_PROCEDURE, "cancel the running procedure (as Esc does) and name it"},
    {"quit", IDC_QUIT, "leave the target display and hide the window (it keeps running)"},
    {"close", IDC_CANCEL, "close the window and end the program"},
};

constexpr int MAX_COMMAND_ID = 65535;
// Bounds the value at 99999 before the range check, so the int cannot overflow. Leading zeros
// count as digits: 01007 is accepted, 001007 is not.
constexpr std::size_t MAX_ID_DIGITS = 5;

std::optional<int> ParseId(std::string_view digits) {
  if (digits.empty() || digits.size() > MAX_ID_DIGITS) {
    return std::nullopt;
  }
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  if (value > MAX_COMMAND_ID) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::span<const ControlCommand> ControlCommands() {
  return kCommands;
}

std::optional<int> ParseControlRequest(std::string_view request) {
  // Measured before the line end is removed, because the limit includes it.
  if (request.size() > MAX_CONTROL_REQUEST) {
    return std::nullopt;
  }
  // The two-byte ending is tried first; otherwise the carriage return would stay and no name or id
  // would match. Only one line end is removed.
  if (request.ends_with("\r\n")) {
    request.remove_suffix(2);
  } else if (request.ends_with('\n')) {
    request.remove_suffix(1);
  }
  const auto named = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [request](const ControlCommand& c) { return request == c.name; });
  if (named != std::end(kCommands)) {
    return named->id;
  }
  // Unknown names end up here too and fail at their first character that is not a digit.
  return ParseId(request);
}

std::string FormatControlReply(const ControlAnswer& answer) {
  std::string_view prefix = CONTROL_REPLY_DONE_PREFIX;
  if (answer.kind == ControlAnswer::Kind::Nothing) {
    prefix = CONTROL_REPLY_NONE_PREFIX;
  } else if (answer.kind == ControlAnswer::Kind::Refused) {
    prefix = CONTROL_REPLY_ERROR_PREFIX;
  }
  // A plain success is the bare "ok" line, without colon. The other two kinds keep their prefix
  // even when the text is empty.
  if (answer.kind == ControlAnswer::Kind::Done && answer.text.empty()) {
    return std::string(CONTROL_REPLY_OK);
  }
  std::string line = std::string(prefix) + answer.text;
  // Line ends are replaced before the closing one is added, so the reply stays a single line for a
  // reader that stops at a line end.
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return line + "\n";
}

std::string_view ControlReplyText(std::string_view reply) {
  for (const std::string_view prefix :
       {CONTROL_REPLY_DONE_PREFIX, CONTROL_REPLY_NONE_PREFIX, CONTROL_REPLY_ERROR_PREFIX}) {
    // At most one prefix is removed, so a text that itself starts with "error: " keeps it. The
    // bare "ok" line has no prefix and comes back as "ok".
    if (reply.starts_with(prefix)) {
      reply.remove_prefix(prefix.size());
      break;
    }
  }
  if (reply.ends_with('\n')) {
    reply.remove_suffix(1);
  }
  return reply;
}

std::string ControlCommandList() {
  std::string list;
  for (const ControlCommand& c : kCommands) {
    std::string name = c.name;
    // Pads names to a column of 16 characters with at least two spaces after them; a name of 14
    // characters just fits.
    name.resize(std::max<std::size_t>(name.size() + 2, 16), ' ');
    list += "  " + name + c.what + "\n";
  }
  // "ID" and 14 spaces make the same 16 characters as the names above.
  list += "  " + std::string("ID").append(14, ' ') + "any command id in decimal (e.g. 1007)\n";
  return list;
}

}  // namespace quorix
