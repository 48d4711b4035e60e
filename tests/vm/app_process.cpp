/*
 * Starts child programs with fork and execve and collects what they write through a pipe. For a
 * long-running child, a reader thread splits its stderr into lines kept under m_lock, and waiting
 * callers sleep on m_arrived until a line comes or the stream ends. RunProgram instead reads the
 * pipe on the calling thread, until end of file or its deadline. Either way the parent closes its
 * own write end right after the fork, since end of file comes only when no writer is left.
 */
#include "app_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <utility>

extern char** environ;

namespace quorix::vm {
namespace {

using namespace std::chrono_literals;

// The pointers lead into the strings themselves, so `strings` must outlive the result unchanged;
// execve finds the end of the array by the closing null.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) {
    pointers.push_back(s.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

// Waits for the child to end, up to `limit`; its wait status, or nothing.
std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      return status;
    }
    // A failed waitpid gives nothing, just as the deadline does. The child is polled before the
    // clock is read, so a limit of 0 still makes one attempt.
    if (ended < 0 || std::chrono::steady_clock::now() >= deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(10ms);
  }
}

}  // namespace

pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> environment, int out, int err) {
  std::vector<char*> args = Pointers(argv);
  std::vector<char*> env = Pointers(environment);
  const pid_t pid = fork();
  if (pid == 0) {
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
    }
    // The copies dup2 makes stay open across execve, while the pipe's own descriptors close there
    // because of O_CLOEXEC.
    dup2(err, STDERR_FILENO);
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    execve(args[0], args.data(), env.data());
    std::fprintf(stderr, "cannot run %s: %s\n", args[0], std::strerror(errno));
    // Unlike exit, _exit does not flush the stdio buffers copied from the parent, whose pending
    // output would otherwise appear twice.
    _exit(127);
  }
  return pid;
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings) {
  std::vector<std::string> environment = settings;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // The name keeps its '=': "HOME=/root" gives "HOME=", which a setting "HOME=/tmp/a" replaces
    // but "HOMEPAGE=b" does not.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& s : settings) {
      replaced = replaced || s.rfind(name, 0) == 0;
    }
    if (!replaced) {
      environment.push_back(entry);
    }
  }
  return environment;
}

AppProcess::AppProcess(const std::vector<std::string>& argv,
                       const std::vector<std::string>& environment, std::string prefix,
                       std::function<bool(const std::string&)> echo)
    : m_prefix(std::move(prefix)), m_echo(std::move(echo)) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    return;
  }
  m_pid = Spawn(argv, environment, -1, pipeFds[1]);
  close(pipeFds[1]);
  m_reader = std::thread([this, fd = pipeFds[0]] { Read(fd); });
}

AppProcess::~AppProcess() {
  // The child must end before the join, because the reader stays in read() while the pipe has a
  // writer.
  End(0ms);
  if (m_reader.joinable()) {
    m_reader.join();
  }
}

bool AppProcess::Running() {
  if (m_pid <= 0) {
    return false;
  }
  int status = 0;
  if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
    // This waitpid has reaped the child and the system may reuse its pid, so End must not signal
    // it any more.
    m_pid = -1;
    return false;
  }
  return true;
}

void AppProcess::End(std::chrono::milliseconds limit) {
  if (m_pid <= 0) {
    return;
  }
  if (!WaitFor(m_pid, limit)) {
    kill(m_pid, SIGTERM);
    if (!WaitFor(m_pid, 3s)) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
  }
  m_pid = -1;
}

std::size_t AppProcess::LineCount() const {
  std::lock_guard<std::mutex> held(m_lock);
  return m_lines.size();
}

std::string AppProcess::Line(std::size_t index) const {
  std::lock_guard<std::mutex> held(m_lock);
  // Returns a copy, as the reader's next push_back may move the stored lines.
  return index < m_lines.size() ? m_lines[index] : std::string();
}

std::optional<std::size_t> AppProcess::WaitForLine(std::size_t from, const std::string& text,
                                                   std::chrono::milliseconds limit) {
  return WaitForLine(
      from, [&text](const std::string& line) { return line.find(text) != std::string::npos; },
      limit);
}

std::optional<std::size_t> AppProcess::WaitForLine(
    std::size_t from, const std::function<bool(const std::string&)>& match,
    std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::unique_lock<std::mutex> held(m_lock);
  std::size_t next = from;
  for (;;) {
    for (; next < m_lines.size(); ++next) {
      // `match` runs with m_lock held, so it must not call LineCount or Line.
      if (match(m_lines[next])) {
        return next;
      }
    }
    // Stored lines are searched before m_closed counts, so one that came just before the stream
    // ended is still found.
    if (m_closed ||
        !m_arrived.wait_until(held, deadline, [&] { return m_lines.size() > next || m_closed; })) {
      if (next < m_lines.size()) {
        continue;
      }
      return std::nullopt;
    }
  }
}

void AppProcess::Read(int fd) {
  std::string pending;
  char chunk[4096];
  for (;;) {
    const ssize_t length = read(fd, chunk, sizeof chunk);
    if (length < 0 && errno == EINTR) {
      continue;
    }
    if (length <= 0) {
      break;
    }
    pending.append(chunk, static_cast<std::size_t>(length));
    std::size_t end = 0;
    // With "ab\ncd" pending, "ab" is stored and "cd" waits for the next chunk.
    while ((end = pending.find('\n')) != std::string::npos) {
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (m_echo && m_echo(line)) {
        std::printf("%s| %s\n", m_prefix.c_str(), line.c_str());
        std::fflush(stdout);
      }
      std::lock_guard<std::mutex> held(m_lock);
      m_lines.push_back(std::move(line));
      m_arrived.notify_all();
    }
  }
  close(fd);
  std::lock_guard<std::mutex> held(m_lock);
  m_closed = true;
  m_arrived.notify_all();
}

int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               std::string& output, std::chrono::milliseconds limit) {
  output.clear();
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    return -1;
  }
  const pid_t pid = Spawn(argv, environment, pipeFds[1], pipeFds[1]);
  close(pipeFds[1]);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  char chunk[4096];
  bool late = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    pollfd readable{pipeFds[0], POLLIN, 0};
    // A negative timeout would make poll wait forever, hence the test of `left` first; 0.4 ms left
    // truncates to 0 and counts as late.
    if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) == 0) {
      late = true;
      break;
    }
    const ssize_t length = read(pipeFds[0], chunk, sizeof chunk);
    if (length <= 0) {
      break;
    }
    output.append(chunk, static_cast<std::size_t>(length));
  }
  close(pipeFds[0]);
  // Must precede the kill: a pid of -1 there would signal every process this one may signal.
  if (pid < 0) {
    return -1;
  }
  if (late) {
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return !late && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace quorix::vm
