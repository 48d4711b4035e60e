/*
 * Keeps an ordered list of text lines that one thread can extend while another reads it. Each
 * method holds the lock for its whole body, and the lists handed out are copies, so later
 * additions don't change them.
 */
#include "support/event_log.h"

#include <algorithm>
#include <utility>

namespace quorix::test_support {

void EventLog::Add(std::string line) {
  std::lock_guard<std::mutex> held(m_lock);
  m_lines.push_back(std::move(line));
}

void EventLog::Clear() {
  std::lock_guard<std::mutex> held(m_lock);
  m_lines.clear();
}

Log EventLog::Lines() const {
  std::lock_guard<std::mutex> held(m_lock);
  return m_lines;
}

std::size_t EventLog::Size() const {
  std::lock_guard<std::mutex> held(m_lock);
  return m_lines.size();
}

bool EventLog::Has(std::string_view line, std::size_t from) const {
  std::lock_guard<std::mutex> held(m_lock);
  // The range test comes first because an iterator past end() must not be formed; `from` equal to
  // the size searches nothing and gives false.
  return from <= m_lines.size() && std::find(m_lines.begin() + static_cast<std::ptrdiff_t>(from),
                                             m_lines.end(), line) != m_lines.end();
}

Log EventLog::Entries(std::initializer_list<std::string_view> prefixes) const {
  std::lock_guard<std::mutex> held(m_lock);
  Log out;
  for (const std::string& line : m_lines) {
    for (std::string_view p : prefixes) {
      if (std::string_view(line).substr(0, p.size()) == p) {
        out.push_back(line);
        break;
      }
    }
  }
  return out;
}

}  // namespace quorix::test_support
