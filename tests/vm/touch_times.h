// When the kernel's input device of the panel's touch interface began each touch: an evdev node
// read on a thread of its own, the events' own time stamps on CLOCK_MONOTONIC (the clock of
// std::chrono::steady_clock), a touch beginning with BTN_TOUCH going down.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quorix::vm {

class TouchTimes {
 public:
  explicit TouchTimes(const std::string& node);
  ~TouchTimes();
  TouchTimes(const TouchTimes&) = delete;
  TouchTimes& operator=(const TouchTimes&) = delete;

  bool Ok() const { return m_fd >= 0; }
  // The first touch that began at or after `after`, waiting up to `limit` for it.
  std::optional<std::chrono::steady_clock::time_point> BeganAfter(
      std::chrono::steady_clock::time_point after, std::chrono::milliseconds limit);

 private:
  void Read();

  int m_fd = -1;
  int m_stopFd = -1;
  std::mutex m_lock;
  std::condition_variable m_began;
  std::vector<std::chrono::steady_clock::time_point> m_times;  // guarded by m_lock
  std::thread m_reader;
};

}  // namespace quorix::vm
