// The tests that run a real sway start it in a forked child: sway refuses to run as root, so the
// child takes another user first.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace quorix::test {

// In a forked child: standard output and error into the file `log`, the user `user` (and its
// group of the same number) when the child is not that user, then /usr/bin/sway -c `config`
// with no environment but PATH and `env` (NAME=value each). Ends the child with 126 when the
// user cannot be taken, 127 when sway cannot be run.
[[noreturn]] inline void ExecSwayAs(uid_t user, const std::string& log, const std::string& config,
                                    const std::vector<std::string>& env) {
  const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out >= 0) {
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
  }
  if (user != geteuid() && (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)) {
    _exit(126);
  }
  std::vector<const char*> environment = {"PATH=/usr/bin:/bin"};
  for (const std::string& setting : env) {
    environment.push_back(setting.c_str());
  }
  environment.push_back(nullptr);
  const char* const argv[] = {"sway", "-c", config.c_str(), nullptr};
  execve("/usr/bin/sway", const_cast<char* const*>(argv),
         const_cast<char* const*>(environment.data()));
  _exit(127);
}

}  // namespace quorix::test
