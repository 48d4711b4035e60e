/*
 * Answers the dialog's link calls from its own flags or passes them to a real link, and records
 * each call but OpenError with its outcome. Write decides whether to accept, hands an accepted
 * report to the device callback, then logs it and records it. m_lock guards the open flag, the
 * write count, the refusals and the recorded calls, and is not held while the real link, the
 * callback or the event log runs.
 */
#include "support/fake_link.h"

#include <algorithm>
#include <cstdio>

#include "device/panel_identity.h"

namespace quorix::test_support {

HidInterfaceInfo PanelInterface(const std::string& path) {
  const DeviceIdentifiers ids;
  return HidInterfaceInfo{ids.vendorIds[0], ids.productIds[0], ids.versionNumbers[0], path};
}

std::vector<HidInterfaceInfo> FakeLink::Enumerate() {
  std::vector<HidInterfaceInfo> found;
  if (m_real != nullptr) {
    found = m_real->Enumerate();
  } else if (attached) {
    found.push_back(PanelInterface());
    found.back().serial = serial;
  }
  Add({LinkCall::Kind::Enumerate, {}, true, 0, 0, {}});
  return found;
}

bool FakeLink::Open(const std::string& path) {
  const bool opened = m_real != nullptr ? m_real->Open(path) : !openFails;
  {
    std::lock_guard<std::mutex> held(m_lock);
    // A failed open clears the flag even if the link was open before.
    m_open = opened;
  }
  Add({LinkCall::Kind::Open, path, opened, 0, 0, {}});
  return opened;
}

std::string FakeLink::OpenError() const {
  return m_real != nullptr ? m_real->OpenError() : std::string();
}

void FakeLink::Close() {
  if (m_real != nullptr) {
    m_real->Close();
  }
  {
    std::lock_guard<std::mutex> held(m_lock);
    m_open = false;
  }
  Add({LinkCall::Kind::Close, {}, true, 0, 0, {}});
}

bool FakeLink::Write(const std::uint8_t* report, std::size_t length) {
  // Reports shorter than three bytes give 0 for what they lack, so a one-byte report is matched
  // and logged as 00 00.
  const std::uint8_t code = length > 1 ? report[1] : 0;
  const std::uint8_t type = length > 2 ? report[2] : 0;
  bool accepted = false;
  if (m_real != nullptr) {
    bool refused = false;
    {
      std::lock_guard<std::mutex> held(m_lock);
      refused = m_refused.count({code, type}) != 0;
    }
    // A refused report does not reach the real link.
    accepted = !refused && m_real->Write(report, length);
  } else {
    std::lock_guard<std::mutex> held(m_lock);
    // Counted before the decision, and only without a real link: with refuseWrite = 3 the third
    // write is refused and the fourth can pass again. A refuseWrite of 0 matches no write, as the
    // count is already 1 at the first.
    ++m_writes;
    accepted =
        m_open && !refuseAll && m_writes != refuseWrite && m_refused.count({code, type}) == 0;
  }
  // Runs before the send is logged, so lines the callback adds to the same log come ahead of this
  // write's own line.
  if (accepted && device) {
    device(report, length);
  }
  if (m_log != nullptr) {
    char line[32];
    std::snprintf(line, sizeof line, "send %02x %02x %s", code, type, accepted ? "ok" : "refused");
    m_log->Add(line);
  }
  Add({LinkCall::Kind::Write, {}, accepted, code, type, {report, report + length}});
  return accepted;
}

void FakeLink::Refuse(std::uint8_t code, std::uint8_t type) {
  std::lock_guard<std::mutex> held(m_lock);
  m_refused.insert({code, type});
}

void FakeLink::Add(LinkCall call) {
  std::lock_guard<std::mutex> held(m_lock);
  m_calls.push_back(std::move(call));
}

std::vector<LinkCall> FakeLink::Calls() const {
  std::lock_guard<std::mutex> held(m_lock);
  return m_calls;
}

std::size_t FakeLink::Count(LinkCall::Kind kind) const {
  std::lock_guard<std::mutex> held(m_lock);
  return static_cast<std::size_t>(std::count_if(
      m_calls.begin(), m_calls.end(), [kind](const LinkCall& c) { return c.kind == kind; }));
}

bool FakeLink::IsOpen() const {
  std::lock_guard<std::mutex> held(m_lock);
  return m_open;
}

std::vector<std::vector<std::uint8_t>> FakeLink::Written() const {
  return Reports(false);
}

std::vector<std::vector<std::uint8_t>> FakeLink::Sent() const {
  return Reports(true);
}

std::vector<std::vector<std::uint8_t>> FakeLink::Reports(bool acceptedOnly) const {
  std::lock_guard<std::mutex> held(m_lock);
  std::vector<std::vector<std::uint8_t>> out;
  for (const LinkCall& c : m_calls) {
    // With acceptedOnly false the second test passes for every write, so Written keeps refused
    // reports and Sent drops them.
    if (c.kind == LinkCall::Kind::Write && (c.result || !acceptedOnly)) {
      out.push_back(c.bytes);
    }
  }
  return out;
}

}  // namespace quorix::test_support
