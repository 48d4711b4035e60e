/*
 * Turns libudev's hidraw events into callbacks on a thread of its own. Start connects to udev and
 * launches Watch, which sleeps until either the monitor or the stop descriptor is readable and
 * passes device events to Handle. The destructor writes to the stop descriptor and joins the
 * thread before Impl releases the handles that thread uses.
 */
#include "platform/udev_monitor.h"

#include <libudev.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>

#include "platform/control/fd_wait.h"

namespace quorix {
namespace {

constexpr const char* SUBSYSTEM = "hidraw";

// Which notification a udev action is; Other for those the dialog does not follow.
DeviceChangeEvent EventOfAction(const char* action) {
  if (action == nullptr) {
    return DeviceChangeEvent::Other;
  }
  if (std::strcmp(action, "add") == 0) {
    return DeviceChangeEvent::Arrival;
  }
  if (std::strcmp(action, "remove") == 0) {
    return DeviceChangeEvent::RemoveComplete;
  }
  return DeviceChangeEvent::Other;
}

}  // namespace

struct UdevMonitor::Impl {
  udev* context = nullptr;
  udev_monitor* monitor = nullptr;
  // Written once to stop the thread.
  int stopFd = -1;
  std::thread thread;

  ~Impl() { Release(); }

  // Drops the monitor before the context it was made from. Handles are reset as they go, so the
  // call from a failed Start and the later one from the destructor do not release anything twice.
  void Release() {
    if (monitor != nullptr) {
      udev_monitor_unref(monitor);
      monitor = nullptr;
    }
    if (context != nullptr) {
      udev_unref(context);
      context = nullptr;
    }
    if (stopFd >= 0) {
      close(stopFd);
      stopFd = -1;
    }
  }

  bool Connect();

  void Watch(const Callback& callback);
  void Handle(const Callback& callback);
};

void UdevMonitor::Impl::Watch(const Callback& callback) {
  // Any result other than Readable ends the loop, and with it the thread.
  while (WaitReadable(udev_monitor_get_fd(monitor), stopFd) == FdWait::Readable) {
    Handle(callback);
  }
}

void UdevMonitor::Impl::Handle(const Callback& callback) {
  udev_device* const device = udev_monitor_receive_device(monitor);
  if (device == nullptr) {
    return;
  }
  const DeviceChangeEvent event = EventOfAction(udev_device_get_action(device));
  const char* const devnode = udev_device_get_devnode(device);
  // The node's string belongs to the device, so the callback runs before the unref; events without
  // a node are dropped.
  if (event != DeviceChangeEvent::Other && devnode != nullptr) {
    callback(event, devnode);
  }
  udev_device_unref(device);
}

UdevMonitor::UdevMonitor() : m_impl(std::make_unique<Impl>()) {}

// Must not run on the monitor's own thread, for instance from within the callback, since a thread
// cannot join itself.
UdevMonitor::~UdevMonitor() {
  if (m_impl->thread.joinable()) {
    const std::uint64_t one = 1;
    // An eventfd write of 8 bytes only fails when the counter would overflow; it is written once.
    [[maybe_unused]] const ssize_t written = write(m_impl->stopFd, &one, sizeof one);
    m_impl->thread.join();
  }
}

// On failure the handles made so far stay in place, and Start releases them. The filter is set
// before receiving is enabled, so other subsystems' events are not queued.
bool UdevMonitor::Impl::Connect() {
  context = udev_new();
  if (context == nullptr) {
    return false;
  }
  // Events from the udev daemon, after its rules have set the node's permissions.
  monitor = udev_monitor_new_from_netlink(context, "udev");
  if (monitor == nullptr ||
      udev_monitor_filter_add_match_subsystem_devtype(monitor, SUBSYSTEM, nullptr) < 0 ||
      udev_monitor_enable_receiving(monitor) < 0) {
    return false;
  }
  stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return stopFd >= 0;
}

bool UdevMonitor::Start(Callback callback) {
  // A second Start while the thread exists is refused and leaves the running one alone.
  if (m_impl->thread.joinable()) {
    return false;
  }
  if (!m_impl->Connect()) {
    m_impl->Release();
    return false;
  }
  // The thread holds a plain pointer to Impl, which stays valid because the destructor joins
  // before m_impl is destroyed.
  m_impl->thread =
      std::thread([impl = m_impl.get(), callback = std::move(callback)] { impl->Watch(callback); });
  return true;
}

}  // namespace quorix
