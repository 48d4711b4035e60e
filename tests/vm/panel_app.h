// The application's device path as the desktop program wires it -- HidapiLink reading into the
// DialogWorker, UdevMonitor posting arrivals and removals -- with the test support's link in
// front of the hidapi link and its host, which record what happens, and the gadget's interfaces
// as the host lists them, for the tests and measurements inside the VM.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/dialog/dialog_host.h"
#include "app/worker/dialog_worker.h"
#include "platform/hidapi_link.h"
#include "platform/udev_monitor.h"
#include "support/fake_host.h"
#include "support/fake_link.h"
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

using test_support::FakeHost;
using test_support::FakeLink;
using test_support::LinkCall;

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

  // A 1920 x 1080 English desktop, "Win7+Android" chosen, every question answered Yes, message
  // boxes closed at once; its pauses really wait.
  FakeHost host;
  DialogWorker& worker() { return *m_worker; }
  // Every call the dialog made on the hidapi link.
  FakeLink& link() { return *m_link; }

 private:
  std::unique_ptr<HidapiLink> m_hid;
  std::unique_ptr<FakeLink> m_link;
  std::unique_ptr<DialogWorker> m_worker;
  std::unique_ptr<UdevMonitor> m_monitor;
  bool m_monitoring = false;
  bool m_stopped = false;
};

}  // namespace quorix::vm
