/*
 * Records on a background thread when touches began and lets a caller wait for one. Read appends
 * to m_times under m_lock and signals m_began, on which BeganAfter waits. The thread runs only if
 * the node opened and took the clock setting, and the destructor stops it through m_stopFd.
 */
#include "touch_times.h"

#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace quorix::vm {

TouchTimes::TouchTimes(const std::string& node)
    : m_fd(open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)),
      m_stopFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  // evdev stamps events with the realtime clock by default, which cannot be compared with
  // steady_clock; if the switch fails, the node is closed and Ok() is false.
  int clock = CLOCK_MONOTONIC;
  if (m_fd >= 0 && ioctl(m_fd, EVIOCSCLOCKID, &clock) != 0) {
    close(m_fd);
    m_fd = -1;
  }
  if (m_fd >= 0) {
    m_reader = std::thread([this] { Read(); });
  }
}

TouchTimes::~TouchTimes() {
  if (m_reader.joinable()) {
    const std::uint64_t one = 1;
    // Wakes the reader from a poll that has no timeout. The join must come before the closes, as
    // the reader uses both descriptors.
    [[maybe_unused]] const ssize_t written = write(m_stopFd, &one, sizeof one);
    m_reader.join();
  }
  if (m_fd >= 0) {
    close(m_fd);
  }
  close(m_stopFd);
}

std::optional<std::chrono::steady_clock::time_point> TouchTimes::BeganAfter(
    std::chrono::steady_clock::time_point after, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> held(m_lock);
  std::optional<std::chrono::steady_clock::time_point> found;
  // The condition is tested before waiting, so a touch already recorded returns at once. Times are
  // never removed: the same `after` finds the same touch again.
  m_began.wait_for(held, limit, [&] {
    const auto t =
        std::find_if(m_times.begin(), m_times.end(), [&](auto at) { return at >= after; });
    if (t != m_times.end()) {
      found = *t;
    }
    return found.has_value();
  });
  return found;
}

void TouchTimes::Read() {
  std::array<input_event, 64> events{};
  for (;;) {
    std::array<pollfd, 2> fds{};
    fds[0] = {m_fd, POLLIN, 0};
    fds[1] = {m_stopFd, POLLIN, 0};
    if (poll(fds.data(), fds.size(), -1) < 0 || fds[1].revents != 0 ||
        (fds[0].revents & (POLLERR | POLLHUP)) != 0) {
      return;
    }
    const ssize_t length = read(m_fd, events.data(), sizeof events);
    // The cast keeps the division signed: a failed read gives -1 / 24 = 0 with 24-byte events, so
    // the loop is skipped.
    for (ssize_t k = 0; k < length / static_cast<ssize_t>(sizeof(input_event)); ++k) {
      const input_event& e = events[static_cast<std::size_t>(k)];
      if (e.type == EV_KEY && e.code == BTN_TOUCH && e.value == 1) {
        const auto since =
            std::chrono::seconds(e.input_event_sec) + std::chrono::microseconds(e.input_event_usec);
        std::lock_guard<std::mutex> held(m_lock);
        m_times.emplace_back(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(since));
        m_began.notify_all();
      }
    }
  }
}

}  // namespace quorix::vm
