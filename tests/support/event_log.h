// One ordered record of what the dialog did through its link and its host, as lines
// ("send f0 00 ok", "pause 100", "message error Calibration failed", "caption 1011 TurnOn TP",
// "fullscreen", "normal", "hide 1007", "enable 1020", ...). A fake link and a fake host may share
// one, so that tests can pin what happens in which order. Safe to read from another thread while
// the dialog's thread adds to it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::test_support {

using Log = std::vector<std::string>;

class EventLog {
 public:
  void Add(std::string line);
  void Clear();
  // A copy of the lines so far.
  Log Lines() const;
  std::size_t Size() const;
  // Whether `line` was added at or after position `from`.
  bool Has(std::string_view line, std::size_t from = 0) const;
  // The lines that begin with one of the prefixes, in order.
  Log Entries(std::initializer_list<std::string_view> prefixes) const;

 private:
  mutable std::mutex m_lock;
  Log m_lines;
};

}  // namespace quorix::test_support
