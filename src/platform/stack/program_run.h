// Runs another program by its argument vector, never through a shell: what `quorix-ctl map`
// uses for gsettings, swaymsg and udevadm. Behind a function type so that a test can put in a
// runner of its own where the real program cannot run.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quorix {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it could not be started or was killed
  std::string out;  // its standard output
  std::string err;  // its standard error
};

using ProgramRunner = std::function<ProgramRun(const std::vector<std::string>& argv)>;

// argv[0] is looked up in PATH (posix_spawnp); the environment is this process's; standard
// input is /dev/null. Waits for its end.
ProgramRun RunProgram(const std::vector<std::string>& argv);

}  // namespace quorix
