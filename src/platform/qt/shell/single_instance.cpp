#include "platform/qt/shell/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/control/control_socket.h"

namespace quorix {
namespace {

constexpr auto RETRY_INTERVAL = std::chrono::milliseconds(100);

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(std::string directory, const std::string& name)
    : m_directory(std::move(directory)), m_path(m_directory + "/" + name + ".lock") {}

SingleInstanceGuard::~SingleInstanceGuard() {
  if (m_fd >= 0) {
    close(m_fd);  // releases the lock; the file stays for the next copy
  }
}

InstanceLock SingleInstanceGuard::Acquire() {
  if (m_fd >= 0) {
    return InstanceLock::Acquired;
  }
  m_problem = PreparePrivateDirectory(m_directory, geteuid());
  if (!m_problem.empty()) {
    return InstanceLock::Unavailable;
  }
  const int fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    m_problem = "cannot open " + m_path + ": " + std::strerror(errno);
    return InstanceLock::Unavailable;
  }
  // flock belongs to the open file: the kernel drops it when the holder ends, so a copy that
  // died leaves nothing behind that counts.
  int locked = 0;
  while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (locked != 0) {
    const bool held = errno == EWOULDBLOCK;
    if (!held) {
      m_problem = "cannot lock " + m_path + ": " + std::strerror(errno);
    }
    close(fd);
    return held ? InstanceLock::HeldByAnother : InstanceLock::Unavailable;
  }
  m_fd = fd;
  return InstanceLock::Acquired;
}

std::vector<std::string> HandOverRequests(bool service, const std::vector<int>& commands) {
  std::vector<std::string> requests;
  if (service) {
    requests.emplace_back("service");
  }
  requests.emplace_back("show");
  for (const int id : commands) {
    requests.push_back(std::to_string(id));
  }
  return requests;
}

bool HandOver(const std::string& directory, const std::vector<std::string>& requests, int waitMs) {
  // The running copy takes its lock before it serves the socket: right after its start there is
  // a moment in which it runs but does not answer yet.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (const std::string& request : requests) {
    std::string reply;
    ControlResult result = SendControlRequest(directory, request, reply);
    while (result == ControlResult::NoInstance && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(RETRY_INTERVAL);
      result = SendControlRequest(directory, request, reply);
    }
    if (result != ControlResult::Done) {
      return false;
    }
  }
  return true;
}

}  // namespace quorix
