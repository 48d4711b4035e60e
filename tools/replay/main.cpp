// quorix-replay: runs a scenario script against the dialog logic and prints its transcript.
#include <fstream>
#include <iostream>
#include <string_view>

#include "base/version.h"
#include "script.h"

namespace {

constexpr const char* USAGE = "Usage: quorix-replay [FILE]\n";

void PrintHelp() {
  std::cout << USAGE
            << "Runs a scenario script (FILE, or standard input) against the calibration dialog\n"
               "with a scripted panel and a virtual clock, and prints the transcript: every\n"
               "report sent, every message box, every picture and pause.\n\n"
               "Options:\n"
               "  -h, --help     show this help and end\n"
               "      --version  show the version and end\n\n"
               "Exit status: 0 the script ran to its end, 2 FILE could not be opened or a line\n"
               "of the script is malformed (named on standard error; nothing further runs).\n";
}

}  // namespace

int main(int argc, char** argv) {
  // An option counts only as the sole argument: `--help x` makes argc 3, falls through to the
  // usage check and ends with status 2.
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    PrintHelp();
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << "quorix-replay (Quorix) " << quorix::APP_VERSION_TEXT << '\n';
    return 0;
  }
  if (argc > 2) {
    std::cerr << USAGE;
    return 2;
  }
  // Any other single argument is taken as a file name, even one that starts with a dash.
  if (argc == 2) {
    // Binary mode leaves line ends as stored, so the parser gets the same bytes on every platform.
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
      std::cerr << "quorix-replay: cannot open " << argv[1] << '\n';
      return 2;
    }
    // The result becomes the exit status: 0 at the end of the script, 2 at the first line that is
    // refused.
    return quorix::replay::RunScript(file, std::cout, std::cerr);
  }
  return quorix::replay::RunScript(std::cin, std::cout, std::cerr);
}
