// Arrival and removal of hidraw devices, from libudev, on a thread of its own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "device/hid_link.h"

namespace quorix {

class UdevMonitor {
 public:
  // Called on the monitor's thread with the event and the device node ("/dev/hidraw3"), which is
  // the path HidapiLink enumerates for that interface.
  using Callback = std::function<void(DeviceChangeEvent event, const std::string& devnode)>;

  UdevMonitor();
  ~UdevMonitor();  // stops the thread
  UdevMonitor(const UdevMonitor&) = delete;
  UdevMonitor& operator=(const UdevMonitor&) = delete;

  // Returns false when udev cannot be reached (the program then simply gets no notifications).
  bool Start(Callback callback);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace quorix
