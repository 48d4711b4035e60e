// A program of the desktop run started with an environment of its own, the lines it writes to
// stderr kept (with the time each arrived) for the run to wait on; and programs run to their end.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quorix::vm {

// This process's environment with `settings` (NAME=value) put over it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings);

// Starts argv[0] (a full path) with stdout to `out` (-1: this program's), stderr to `err`, stdin
// /dev/null; its pid, or -1 when it could not be started.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> environment, int out, int err);

class AppProcess {
 public:
  // Starts argv[0] (a path) with the environment; its stdout goes where this program's goes.
  // `echo`: the stderr lines for which it holds are printed too, "PREFIX| line".
  AppProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             std::string prefix, std::function<bool(const std::string&)> echo);
  ~AppProcess();  // ends it (SIGTERM, then SIGKILL) when it still runs
  AppProcess(const AppProcess&) = delete;
  AppProcess& operator=(const AppProcess&) = delete;

  bool Started() const { return m_pid > 0; }
  // Whether it still runs.
  bool Running();
  // Waits up to `limit` for it to end; sends SIGTERM and then SIGKILL when it does not.
  void End(std::chrono::milliseconds limit);

  // How many stderr lines arrived so far.
  std::size_t LineCount() const;
  std::string Line(std::size_t index) const;
  // The index of the first line from `from` on that holds `text`, waiting up to `limit` for it;
  // nothing when none came (or the program ended first).
  std::optional<std::size_t> WaitForLine(std::size_t from, const std::string& text,
                                         std::chrono::milliseconds limit);
  std::optional<std::size_t> WaitForLine(std::size_t from,
                                         const std::function<bool(const std::string&)>& match,
                                         std::chrono::milliseconds limit);

 private:
  void Read(int fd);

  pid_t m_pid = -1;
  std::string m_prefix;
  std::function<bool(const std::string&)> m_echo;
  mutable std::mutex m_lock;
  std::condition_variable m_arrived;
  std::vector<std::string> m_lines;  // guarded by m_lock
  bool m_closed = false;             // stderr ended; guarded by m_lock
  std::thread m_reader;
};

// Runs argv[0] with the environment to its end (at most `limit`, then it is killed): its exit
// status (-1 when it did not end normally) and its output, stdout and stderr together.
int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               std::string& output, std::chrono::milliseconds limit = std::chrono::seconds(30));

}  // namespace quorix::vm
