/*
 * Finds the gadget's interfaces on the host side, guards calls that might hang, and runs the
 * dialog worker on a real link. Reader and monitor threads post into the worker, so they start
 * after it and are gone before it is destroyed.
 */
#include "panel_app.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>

#include "device/report_descriptor.h"

namespace quorix::vm {

std::vector<HidInterfaceInfo> GadgetInterfaces(HidapiLink& link, const GadgetIdentity& id) {
  std::vector<HidInterfaceInfo> found;
  for (HidInterfaceInfo& info : link.Enumerate()) {
    // The release is not compared, so a gadget with an unsupported release is found too. The order
    // of the enumeration is kept.
    if (info.vendorId == id.vendorId && info.productId == id.productId) {
      found.push_back(std::move(info));
    }
  }
  return found;
}

bool WaitForInterface(const GadgetIdentity& id, HidInterfaceInfo& vendor, HidInterfaceInfo* touch) {
  HidapiLink probe;
  return WaitUntil([&] {
    const std::vector<HidInterfaceInfo> found = GadgetInterfaces(probe, id);
    // Soon after plugging in, one interface may be listed without the other, so the poll goes on
    // until there are exactly two. The outputs are written only on success.
    if (found.size() != 2) {
      return false;
    }
    // The descriptor decides, not the position: if entry 1 has the vendor descriptor, the touch
    // interface is entry 0.
    const bool second = IsPanelVendorDescriptor(found[1].reportDescriptor);
    if (!second && !IsPanelVendorDescriptor(found[0].reportDescriptor)) {
      return false;
    }
    vendor = found[second ? 1 : 0];
    if (touch != nullptr) {
      *touch = found[second ? 0 : 1];
    }
    return true;
  });
}

void FinishOrAbort(const char* what, std::chrono::milliseconds limit,
                   const std::function<void()>& fn) {
  std::mutex lock;
  std::condition_variable changed;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> held(lock);
    // The predicate also covers an fn that returns before this wait begins, when the notification
    // would be missed.
    if (!changed.wait_for(held, limit, [&] { return done; })) {
      std::fprintf(stderr, "HUNG: %s did not finish within %lld ms\n", what,
                   static_cast<long long>(limit.count()));
      // Ends without running destructors or exit handlers, which might wait for the very thing
      // that hangs.
      std::_Exit(1);
    }
  });
  fn();
  {
    std::lock_guard<std::mutex> held(lock);
    done = true;
  }
  changed.notify_all();
  watchdog.join();
}

PanelApp::PanelApp()
    : m_hid(std::make_unique<HidapiLink>()),
      m_link(std::make_unique<FakeLink>(*m_hid)),
      m_worker(std::make_unique<DialogWorker>(*m_link, host)) {
  host.realPauses = true;
  // The order of the desktop program: the dialog first, then what feeds it.
  m_worker->Start();
  // The callbacks hold a plain pointer to the worker, which stays valid because Stop destroys the
  // link and the monitor while m_worker still exists.
  m_hid->StartReading([worker = m_worker.get()](const std::uint8_t* data, std::size_t length) {
    worker->PostReport(data, length);
  });
  m_monitor = std::make_unique<UdevMonitor>();
  m_monitoring = m_monitor->Start(
      [worker = m_worker.get()](DeviceChangeEvent event, const std::string& devnode) {
        worker->PostDeviceChange(event, devnode);
      });
}

PanelApp::~PanelApp() {
  Stop();
}

void PanelApp::Stop() {
  // The destructor calls Stop again after an explicit one.
  if (m_stopped) {
    return;
  }
  m_stopped = true;
  m_worker->Close();
  // The dialog no longer uses the link; stop what posts to the worker before it goes.
  m_monitor.reset();
  m_hid.reset();
}

}  // namespace quorix::vm
