/*
 * Starts a program with its standard output and error on two pipes, gathers both until they end,
 * then collects the exit status. Both pipes are polled together, because a child that fills one
 * while the parent waits on the other would block for good. There is no time limit: the call lasts
 * until both pipes have ended and the child has exited.
 */
#include "platform/stack/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace quorix {
namespace {

struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() {
    // O_CLOEXEC keeps these descriptors out of started programs; the copies dup2 makes as standard
    // output and error lack the flag and stay open.
    if (pipe2(fds, O_CLOEXEC) != 0) {
      fds[0] = fds[1] = -1;
    }
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  bool Open() const { return fds[0] >= 0; }
  void CloseRead() {
    if (fds[0] >= 0) {
      close(fds[0]);
      fds[0] = -1;
    }
  }
  void CloseWrite() {
    if (fds[1] >= 0) {
      close(fds[1]);
      fds[1] = -1;
    }
  }
};

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& argv) {
  ProgramRun run;
  if (argv.empty()) {
    return run;
  }
  Pipe out;
  Pipe err;
  if (!out.Open() || !err.Open()) {
    return run;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) {
    args.push_back(const_cast<char*>(a.c_str()));
  }
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.fds[1], STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to give up its write ends before reading. While it held one, read would never
  // return 0 and the loop below would not end.
  out.CloseWrite();
  err.CloseWrite();
  if (spawned != 0) {
    return run;
  }
  pollfd polled[2] = {{out.fds[0], POLLIN, 0}, {err.fds[0], POLLIN, 0}};
  std::string* texts[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0) {
    if (poll(polled, 2, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    for (int k = 0; k < 2; ++k) {
      // Any event leads to a read, not just POLLIN: a pipe closed without data reports POLLHUP,
      // and the read then returns 0.
      if (polled[k].fd < 0 || polled[k].revents == 0) {
        continue;
      }
      char chunk[4096];
      const ssize_t n = read(polled[k].fd, chunk, sizeof chunk);
      if (n > 0) {
        texts[k]->append(chunk, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        // poll passes over negative descriptors, so the other pipe can go on alone.
        polled[k].fd = -1;  // its end of the pipe closes with the Pipe
        --open;
      }
    }
  }
  int status = 0;
  // Waiting also after a failed poll keeps the child from staying behind as a zombie.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      return run;
    }
  }
  // A child ended by a signal has no exit status and gives -1, the same as one that was never
  // started.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace quorix
