/*
 * Finds the event nodes the kernel made for a hidraw node and reads one of them through libevdev.
 * Reading goes through NextEvent, which also advances the device state libevdev keeps. CountEvents
 * and Drain call it until it returns false, and TouchAfter runs CountEvents first, then looks at
 * that state rather than at single events. An event consumed by one call is gone for the next.
 */
#include "touch_evdev.h"

#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace quorix::vm {

namespace fs = std::filesystem;

std::vector<std::string> EvdevNodesOf(const std::string& hidrawNode) {
  std::vector<std::string> nodes;
  // Until this directory exists the iterator starts at its end, so the list comes back empty
  // instead of an exception being thrown.
  const fs::path inputs =
      fs::path("/sys/class/hidraw") / fs::path(hidrawNode).filename() / "device" / "input";
  std::error_code error;
  for (const fs::directory_entry& input : fs::directory_iterator(inputs, error)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(input.path(), error)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("event", 0) == 0) {
        nodes.push_back("/dev/input/" + name);
      }
    }
  }
  // The sort compares text, so event10 comes before event2.
  std::sort(nodes.begin(), nodes.end());
  return nodes;
}

EvdevDevice::EvdevDevice(const std::string& node)
    : m_node(node), m_fd(open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
  if (m_fd >= 0 && libevdev_new_from_fd(m_fd, &m_dev) != 0) {
    m_dev = nullptr;
  }
}

EvdevDevice::~EvdevDevice() {
  if (m_dev != nullptr) {
    libevdev_free(m_dev);
  }
  if (m_fd >= 0) {
    close(m_fd);
  }
}

bool EvdevDevice::Has(unsigned type, unsigned code) const {
  return m_dev != nullptr && libevdev_has_event_code(m_dev, type, code) == 1;
}

bool EvdevDevice::MultiTouch() const {
  return Has(EV_ABS, ABS_MT_SLOT) && Has(EV_ABS, ABS_MT_POSITION_X);
}

int EvdevDevice::Maximum(unsigned code) const {
  return Has(EV_ABS, code) ? libevdev_get_abs_maximum(m_dev, code) : 0;
}

bool EvdevDevice::NextEvent(std::chrono::steady_clock::time_point deadline, unsigned& type,
                            unsigned& code) {
  if (m_dev == nullptr) {
    return false;
  }
  for (;;) {
    input_event ev{};
    int rc = libevdev_next_event(m_dev, LIBEVDEV_READ_FLAG_NORMAL, &ev);
    // After a dropped buffer libevdev hands out the state it resynced to; take it as events.
    while (rc == LIBEVDEV_READ_STATUS_SYNC) {
      rc = libevdev_next_event(m_dev, LIBEVDEV_READ_FLAG_SYNC, &ev);
    }
    if (rc == LIBEVDEV_READ_STATUS_SUCCESS) {
      // The multi-touch codes start at ABS_MT_SLOT and close the absolute range, so one lower
      // bound picks them out. Events read by Drain count too.
      m_multiTouchEvents += ev.type == EV_ABS && ev.code >= ABS_MT_SLOT ? 1 : 0;
      type = ev.type;
      code = ev.code;
      return true;
    }
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    // The deadline is checked only once a read finds nothing, so events already waiting are still
    // returned after it; Drain relies on this. An error other than -EAGAIN ends the wait early.
    if (left <= 0 || rc != -EAGAIN) {
      return false;
    }
    pollfd readable{m_fd, POLLIN, 0};
    poll(&readable, 1, static_cast<int>(left));
  }
}

void EvdevDevice::Drain() {
  unsigned type = 0;
  unsigned code = 0;
  while (NextEvent(std::chrono::steady_clock::now(), type, code)) {
  }
}

std::optional<EvdevTouch> EvdevDevice::TouchAfter(std::chrono::milliseconds during, bool slots) {
  // Lasts the full time even when the touch arrives at once, so the position returned is the
  // latest one, not the first.
  CountEvents(during);
  if (m_dev == nullptr || libevdev_get_event_value(m_dev, EV_KEY, BTN_TOUCH) != 1) {
    return std::nullopt;
  }
  if (slots) {
    return EvdevTouch{libevdev_get_slot_value(m_dev, 0, ABS_MT_POSITION_X),
                      libevdev_get_slot_value(m_dev, 0, ABS_MT_POSITION_Y)};
  }
  return EvdevTouch{libevdev_get_event_value(m_dev, EV_ABS, ABS_X),
                    libevdev_get_event_value(m_dev, EV_ABS, ABS_Y)};
}

int EvdevDevice::CountEvents(std::chrono::milliseconds during) {
  const auto deadline = std::chrono::steady_clock::now() + during;
  int count = 0;
  unsigned type = 0;
  unsigned code = 0;
  while (NextEvent(deadline, type, code)) {
    ++count;
  }
  return count;
}

}  // namespace quorix::vm
