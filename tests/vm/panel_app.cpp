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
    if (found.size() != 2) {
      return false;
    }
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
    if (!changed.wait_for(held, limit, [&] { return done; })) {
      std::fprintf(stderr, "HUNG: %s did not finish within %lld ms\n", what,
                   static_cast<long long>(limit.count()));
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

std::vector<HidInterfaceInfo> WatchedLink::Enumerate() {
  std::vector<HidInterfaceInfo> found = m_real.Enumerate();
  Add({LinkCall::Kind::Enumerate, {}, true, 0, 0});
  return found;
}

bool WatchedLink::Open(const std::string& path) {
  const bool opened = m_real.Open(path);
  Add({LinkCall::Kind::Open, path, opened});
  return opened;
}

void WatchedLink::Close() {
  m_real.Close();
  Add({LinkCall::Kind::Close, {}, true, 0, 0});
}

bool WatchedLink::Write(const std::uint8_t* report, std::size_t length) {
  const bool accepted = m_real.Write(report, length);
  Add({LinkCall::Kind::Write,
       {},
       accepted,
       length > 1 ? report[1] : std::uint8_t{0},
       length > 2 ? report[2] : std::uint8_t{0}});
  return accepted;
}

std::vector<LinkCall> WatchedLink::Calls() const {
  std::lock_guard<std::mutex> held(m_lock);
  return m_calls;
}

std::size_t WatchedLink::Count(LinkCall::Kind kind) const {
  std::lock_guard<std::mutex> held(m_lock);
  return static_cast<std::size_t>(std::count_if(
      m_calls.begin(), m_calls.end(), [kind](const LinkCall& c) { return c.kind == kind; }));
}

void WatchedLink::Add(LinkCall call) {
  std::lock_guard<std::mutex> held(m_lock);
  m_calls.push_back(std::move(call));
}

std::vector<std::string> RecordingHost::Log() const {
  std::lock_guard<std::mutex> held(m_lock);
  return m_log;
}

bool RecordingHost::Has(const std::string& line, std::size_t from) const {
  std::lock_guard<std::mutex> held(m_lock);
  return from <= m_log.size() && std::find(m_log.begin() + static_cast<std::ptrdiff_t>(from),
                                           m_log.end(), line) != m_log.end();
}

void RecordingHost::Add(std::string line) {
  std::lock_guard<std::mutex> held(m_lock);
  m_log.push_back(std::move(line));
}

PanelApp::PanelApp()
    : m_hid(std::make_unique<HidapiLink>()),
      m_link(std::make_unique<WatchedLink>(*m_hid)),
      m_worker(std::make_unique<DialogWorker>(*m_link, host)) {
  // The order of the desktop program: the dialog first, then what feeds it.
  m_worker->Start();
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
