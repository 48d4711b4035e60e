// The panel's link for tests, benchmarks and fuzzers. On its own it plays the panel's one
// interface: present (unless `attached` is off), opening (unless `openFails`), accepting writes
// while open (unless refused). In front of a real link it passes every call on and the real link
// answers. Either way every call is recorded, and with an event log each write is logged as well
// ("send f0 00 ok", "send 01 00 refused"), in order with the host's lines.
//
// Safe to read from another thread while the dialog's thread uses it. Set the options before that
// thread uses the link, or between the events it handles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/hid_link.h"
#include "support/event_log.h"

namespace quorix::test_support {

// The panel's interface at `path`, with the first of the identifiers the program looks for.
HidInterfaceInfo PanelInterface(const std::string& path = "hid-0");

// One call the dialog made on its link.
struct LinkCall {
  enum class Kind { Enumerate, Open, Close, Write } kind;
  std::string path;                 // Open
  bool result = false;              // Open: opened; Write: accepted
  std::uint8_t code = 0;            // Write: the report's byte 1
  std::uint8_t type = 0;            // Write: the report's byte 2
  std::vector<std::uint8_t> bytes;  // Write: the whole report
};

class FakeLink : public IHidLink {
 public:
  FakeLink() = default;
  explicit FakeLink(EventLog& log) : m_log(&log) {}
  explicit FakeLink(IHidLink& real) : m_real(&real) {}

  std::vector<HidInterfaceInfo> Enumerate() override;
  bool Open(const std::string& path) override;
  std::string OpenError() const override;
  void Close() override;
  bool Write(const std::uint8_t* report, std::size_t length) override;

  // --- Options for the link's own panel ---
  bool attached = true;    // false: the panel is not there, Enumerate finds nothing
  bool openFails = false;  // its node cannot be opened (as without access rights)
  std::string serial;      // the serial number its interface reports ("" for none)
  bool refuseAll = false;  // every write is refused
  int refuseWrite = 0;     // the write (counting from 1, refused ones too) to refuse; 0 for none
  // Refuses every later report with this code and type (in front of a real link as well).
  void Refuse(std::uint8_t code, std::uint8_t type);
  // The panel behind the link, given every accepted write (on the dialog's thread).
  std::function<void(const std::uint8_t* report, std::size_t length)> device;

  // --- What happened ---
  std::vector<LinkCall> Calls() const;
  std::size_t Count(LinkCall::Kind kind) const;
  bool IsOpen() const;
  // Every report written, refused ones too.
  std::vector<std::vector<std::uint8_t>> Written() const;
  // The reports the link accepted.
  std::vector<std::vector<std::uint8_t>> Sent() const;

 private:
  std::vector<std::vector<std::uint8_t>> Reports(bool acceptedOnly) const;
  void Add(LinkCall call);

  IHidLink* const m_real = nullptr;
  EventLog* const m_log = nullptr;
  mutable std::mutex m_lock;
  bool m_open = false;
  int m_writes = 0;
  std::set<std::pair<std::uint8_t, std::uint8_t>> m_refused;
  std::vector<LinkCall> m_calls;
};

}  // namespace quorix::test_support
