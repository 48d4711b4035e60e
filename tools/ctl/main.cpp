// quorix-ctl: sends a command to the running Quorix, as its button or menu entry would; `check`
// looks at the system's touch stack itself.
#include <cstdio>
#include <string>
#include <string_view>

#include "base/version.h"
#include "ctl/check.h"
#include "ctl/map.h"
#include "ctl/records.h"
#include "ctl/restore.h"
#include "platform/control/control_message.h"
#include "platform/control/control_socket.h"

namespace {

// Apart from Done, each outcome of SendControlRequest ends with EXIT_NO_INSTANCE, a refusal or a
// missing answer included.
constexpr int EXIT_DONE = 0;
constexpr int EXIT_NO_INSTANCE = 1;
constexpr int EXIT_UNKNOWN_COMMAND = 2;

// Writes to `out` so that requested help goes to standard output, while the same text after a
// wrong command line goes to standard error. The text is a printf format whose single %s takes
// ControlCommandList(), so a literal percent sign added to it must be written as %%.
void PrintUsage(std::FILE* out) {
  std::fprintf(out,
               "Usage: quorix-ctl COMMAND\n"
               "Sends COMMAND to the running Quorix of this user, as its button would.\n\n"
               "Commands:\n%s\n"
               "Checks and restores (no running Quorix needed):\n"
               "  check [--screen NAME]\n"
               "                  find what the system applies on top of the panel's touches\n"
               "                  (udev's LIBINPUT_CALIBRATION_MATRIX and WL_OUTPUT on its\n"
               "                  input devices; under X11 their transformation and libinput\n"
               "                  calibration matrices; GNOME's touchscreen output), and\n"
               "                  whether the touches land on the panel's screen NAME (a\n"
               "                  mapping to it is right; touches on another screen or spread\n"
               "                  over several are findings); exit 0 nothing found, 1\n"
               "                  findings, 2 no panel\n"
               "  records         list the service records, newest first: time, procedure,\n"
               "                  stored/failed/cancelled, panel serial, pass/fail, file\n"
               "                  ($XDG_DATA_HOME/quorix/records)\n\n"
               "  restore RECORD.json [--before] [--force] [--yes] [--site NAME]\n"
               "          [--technician NAME]\n"
               "                  put back what a service record says was stored (the running\n"
               "                  Quorix sends it, else the panel is opened here); --before\n"
               "                  the state before a fine tune or LED setup; --force a record\n"
               "                  of another panel; --yes without the question; --site and\n"
               "                  --technician name the visit in the restore's own record\n"
               "                  when the panel is opened here (the running Quorix names\n"
               "                  those of its window); exit 0 restored, 1 not restored, 2 no\n"
               "                  record to restore\n\n"
               "  map [--screen NAME] [--persist] [--watch] | map --undo\n"
               "                  put the panel's touches on its screen, on the desktop that\n"
               "                  runs: X11 the X input devices' matrix, GNOME its touchscreen\n"
               "                  output, sway map_to_output, KDE KWin's screen of each input\n"
               "                  device (weston: what to set is printed, unless root);\n"
               "                  --screen the screen's connector (needed with\n"
               "                  several screens); --persist keeps it (X11: an autostart\n"
               "                  entry that runs map --watch, mapping again when the panel is\n"
               "                  plugged in); --undo puts back what was there before; exit 0\n"
               "                  mapped, 1 nothing could be set, 2 no panel, unknown screen\n\n"
               "Options:\n"
               "  -h, --help     show this help and end\n"
               "      --version  show the version and end\n\n"
               "Exit status (other than check's): 0 the command was handed over, 1 no Quorix\n"
               "is running, or it refused the command (the reason goes to standard error: a\n"
               "command that needs the panel while it is closed), or cancel found no procedure\n"
               "running, 2 unknown command. cancel waits until the procedure has ended and\n"
               "names it.\n",
               quorix::ControlCommandList().c_str());
}

}  // namespace

// Tries the options and subcommands handled by this program first and treats what is left as a
// command for the running instance. A new local subcommand has to be tested before the
// ParseControlRequest check, which would otherwise end it with the usage text unless the word is
// also a control command.
int main(int argc, char** argv) {
  // Accepted only as the sole argument: `--help check` has argc 3, matches none of the tests below
  // and ends with the usage on standard error and status 2.
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    PrintUsage(stdout);
    return EXIT_DONE;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("quorix-ctl (Quorix) %s\n", quorix::APP_VERSION_TEXT);
    return EXIT_DONE;
  }
  // Takes wrong forms of `check` too, so that they get their own message. `check --screen` without
  // a name has argc 3 and fits neither inner test, so it ends with EXIT_UNKNOWN_COMMAND.
  if (argc >= 2 && std::string_view(argv[1]) == "check") {
    if (argc == 2) {
      return quorix::RunStackCheck({});
    }
    if (argc == 4 && std::string_view(argv[2]) == "--screen") {
      return quorix::RunStackCheck(argv[3]);
    }
    std::fprintf(stderr, "quorix-ctl: check takes only --screen NAME\n");
    return EXIT_UNKNOWN_COMMAND;
  }
  // With anything after it, `records` falls through to the usage error.
  if (argc == 2 && std::string_view(argv[1]) == "records") {
    return quorix::RunRecordList();
  }
  // The subcommand gets its arguments without the program's name and its own: for `map --screen
  // DP-1` argc is 4, so RunMap sees two arguments and its argv[0] is "--screen".
  if (argc >= 2 && std::string_view(argv[1]) == "map") {
    return quorix::RunMap(argc - 2, argv + 2);
  }
  if (argc >= 2 && std::string_view(argv[1]) == "restore") {
    return quorix::RunRestore(argc - 2, argv + 2);
  }
  // The argc test must stay first, because argv[1] is a null pointer when no argument is given. A
  // word that ParseControlRequest does not accept ends here, before the control socket is used.
  if (argc != 2 || !quorix::ParseControlRequest(argv[1])) {
    // Only a single word can be named as the unknown command; with no argument or several the
    // usage stands alone.
    if (argc == 2) {
      std::fprintf(stderr, "quorix-ctl: unknown command '%s'\n\n", argv[1]);
    }
    PrintUsage(stderr);
    return EXIT_UNKNOWN_COMMAND;
  }
  const std::string directory = quorix::ControlDirectory();
  std::string reply;
  // All cases but Done leave through `break` to the shared return below. `reply` is read only for
  // Done, NothingDone and Refused.
  switch (quorix::SendControlRequest(directory, argv[1], reply)) {
    // A reply of just "ok\n" prints nothing, so a plain command succeeds silently.
    case quorix::ControlResult::Done:
      // What the program did, when it says (a cancel names the procedure it ended).
      if (const std::string_view done = quorix::ControlReplyText(reply); reply != "ok\n") {
        // A string_view need not end in a null character, so its length is passed as the
        // precision, which printf takes as an int.
        std::printf("%.*s\n", static_cast<int>(done.size()), done.data());
      }
      return EXIT_DONE;
    // The braces give `why` its own scope; without them the later case labels would jump past its
    // initialisation, which C++ does not allow.
    case quorix::ControlResult::NothingDone: {
      const std::string_view why = quorix::ControlReplyText(reply);
      std::fprintf(stderr, "quorix-ctl: %.*s\n", static_cast<int>(why.size()), why.data());
      break;
    }
    case quorix::ControlResult::NoInstance:
      std::fprintf(stderr, "quorix-ctl: Quorix is not running (nothing listens in %s)\n",
                   directory.c_str());
      break;
    case quorix::ControlResult::Unsafe:
      std::fprintf(stderr, "quorix-ctl: %s is not a private directory of this user; not used\n",
                   directory.c_str());
      break;
    case quorix::ControlResult::Refused: {
      const std::string_view reason = quorix::ControlReplyText(reply);
      std::fprintf(stderr, "quorix-ctl: Quorix refused the command: %.*s\n",
                   static_cast<int>(reason.size()), reason.data());
      break;
    }
    case quorix::ControlResult::Failed:
      std::fprintf(stderr, "quorix-ctl: no answer from Quorix\n");
      break;
  }
  return EXIT_NO_INSTANCE;
}
