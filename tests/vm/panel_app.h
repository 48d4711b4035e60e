// The application's device path as the desktop program wires it -- HidapiLink reading into the
// DialogWorker, UdevMonitor posting arrivals and removals -- with a link wrapper and a dialog
// host that record what happens, and the gadget's interfaces as the host lists them, for the
// tests and measurements inside the VM.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/dialog_worker.h"
#include "app/platform_interfaces.h"
#include "platform/hidapi_link.h"
#include "platform/udev_monitor.h"
#include "quiet_platform.h"
#include "usb_gadget.h"

namespace quorix::vm {

// Polls pred every few milliseconds until it holds or the timeout passes; returns pred's last
// value.
template <typename Pred>
bool WaitUntil(Pred pred, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return pred();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The interfaces with the gadget's vendor and product, as the application's link enumerates them.
std::vector<HidInterfaceInfo> GadgetInterfaces(HidapiLink& link, const GadgetIdentity& id);

// Waits until the host side lists both of the gadget's interfaces; `vendor` receives the one with
// the panel's vendor descriptor, `touch` (when given) the other.
bool WaitForInterface(const GadgetIdentity& id, HidInterfaceInfo& vendor,
                      HidInterfaceInfo* touch = nullptr);

// Runs fn on this thread. Should it not return within the limit, says what hung and ends the
// process at once: a hang fails quickly instead of running into the VM's time limit.
void FinishOrAbort(const char* what, std::chrono::milliseconds limit,
                   const std::function<void()>& fn);

// One call the dialog made on its link.
struct LinkCall {
  enum class Kind { Enumerate, Open, Close, Write } kind;
  std::string path;       // Open
  bool result = false;    // Open, Write
  std::uint8_t code = 0;  // Write
  std::uint8_t type = 0;  // Write
};

// Passes every call on to the real link and records it.
class WatchedLink : public IHidLink {
 public:
  explicit WatchedLink(IHidLink& real) : m_real(real) {}
  std::vector<HidInterfaceInfo> Enumerate() override;
  bool Open(const std::string& path) override;
  void Close() override;
  bool Write(const std::uint8_t* report, std::size_t length) override;

  std::vector<LinkCall> Calls() const;
  std::size_t Count(LinkCall::Kind kind) const;

 private:
  void Add(LinkCall call);
  IHidLink& m_real;
  mutable std::mutex m_lock;
  std::vector<LinkCall> m_calls;
};

// The quiet host (a 1920 x 1080 English desktop, "Win7+Android" chosen, every question answered
// Yes) that records message boxes ("message <text>", closed at once) and control changes
// ("enable 1009", "disable 1010", "show 1007", ...) and really pauses.
class RecordingHost : public test_support::QuietHost {
 public:
  void ShowControl(int id) override { Add("show " + std::to_string(id)); }
  void EnableControl(int id) override { Add("enable " + std::to_string(id)); }
  void DisableControl(int id) override { Add("disable " + std::to_string(id)); }
  void Message(MessageIcon, const std::string& text) override { Add("message " + text); }
  void Pause(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

  std::vector<std::string> Log() const;
  // Whether line was recorded at or after position from of the log.
  bool Has(const std::string& line, std::size_t from = 0) const;

 private:
  void Add(std::string line);
  mutable std::mutex m_lock;
  std::vector<std::string> m_log;
};

// The running application without its window: started on construction, stopped by Stop or on
// destruction (the dialog's end runs first, then the reader and the monitor stop).
class PanelApp {
 public:
  PanelApp();
  ~PanelApp();
  PanelApp(const PanelApp&) = delete;
  PanelApp& operator=(const PanelApp&) = delete;

  void Stop();
  bool Monitoring() const { return m_monitoring; }

  RecordingHost host;
  DialogWorker& worker() { return *m_worker; }
  WatchedLink& link() { return *m_link; }

 private:
  std::unique_ptr<HidapiLink> m_hid;
  std::unique_ptr<WatchedLink> m_link;
  std::unique_ptr<DialogWorker> m_worker;
  std::unique_ptr<UdevMonitor> m_monitor;
  bool m_monitoring = false;
  bool m_stopped = false;
};

}  // namespace quorix::vm
