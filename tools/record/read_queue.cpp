/*
 * Passes reads between threads through a ring of slots: Push copies into the slot after the newest
 * read and signals, PopUntil waits and copies the oldest out, both under one mutex.
 */
#include "read_queue.h"

#include <algorithm>
#include <cstring>

namespace quorix::record {

// At least one slot, so the modulo by the slot count never divides by zero.
ReadQueue::ReadQueue(std::size_t capacity) : m_slots(std::max<std::size_t>(capacity, 1)) {}

void ReadQueue::Push(const std::uint8_t* data, std::size_t length) {
  {
    std::lock_guard<std::mutex> held(m_lock);
    if (m_count == m_slots.size()) {
      ++m_dropped;
      return;
    }
    // Wraps at the end: with 4 slots, m_first 3 and m_count 2, the read goes to slot 1.
    Read& slot = m_slots[(m_first + m_count) % m_slots.size()];
    slot.length = std::min(length, MAX_READ_SIZE);
    if (data != nullptr && slot.length > 0) {
      std::memcpy(slot.bytes.data(), data, slot.length);
    } else {
      // Null data still takes a slot, as a read of length 0.
      slot.length = 0;
    }
    ++m_count;
  }
  m_arrived.notify_one();
}

bool ReadQueue::PopUntil(std::chrono::steady_clock::time_point until, Read& out) {
  std::unique_lock<std::mutex> held(m_lock);
  if (!m_arrived.wait_until(held, until, [this] { return m_count > 0; })) {
    return false;
  }
  const Read& slot = m_slots[m_first];
  out.length = slot.length;
  std::memcpy(out.bytes.data(), slot.bytes.data(), slot.length);
  m_first = (m_first + 1) % m_slots.size();
  --m_count;
  return true;
}

std::size_t ReadQueue::Dropped() const {
  std::lock_guard<std::mutex> held(m_lock);
  return m_dropped;
}

}  // namespace quorix::record
