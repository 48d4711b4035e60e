// A bounded queue of reads from the panel, filled by a link's reader thread and drained by the
// recorder. All storage is reserved up front: pushing and popping allocate nothing.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "scenario/scenario_limits.h"

namespace quorix::record {

// Longest read kept in full, the longest a report line holds; a longer one keeps its first
// MAX_READ_SIZE bytes (hidraw reads are never longer).
inline constexpr std::size_t MAX_READ_SIZE = scenario::MAX_REPORT_BYTES;

struct Read {
  std::array<std::uint8_t, MAX_READ_SIZE> bytes{};
  std::size_t length = 0;
};

class ReadQueue {
 public:
  explicit ReadQueue(std::size_t capacity);
  ReadQueue(const ReadQueue&) = delete;
  ReadQueue& operator=(const ReadQueue&) = delete;

  // Appends one read; when the queue is full the read is dropped and counted.
  void Push(const std::uint8_t* data, std::size_t length);
  // Moves the oldest read into out. Waits until one arrives or until is reached; returns false
  // when none arrived.
  bool PopUntil(std::chrono::steady_clock::time_point until, Read& out);
  // Reads dropped so far because the queue was full.
  std::size_t Dropped() const;

 private:
  mutable std::mutex m_lock;
  std::condition_variable m_arrived;
  std::vector<Read> m_slots;
  std::size_t m_first = 0;
  std::size_t m_count = 0;
  std::size_t m_dropped = 0;
};

}  // namespace quorix::record
