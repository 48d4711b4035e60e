// The evdev side of the panel's touch interface in the test VM: the input devices the kernel's
// HID drivers (hid-multitouch, hid-generic) made for it, read with libevdev.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct libevdev;

namespace quorix::vm {

// The /dev/input/event* nodes of the input devices made for the HID device behind a hidraw node
// (/sys/class/hidraw/hidrawN/device/input/input*/event*), in sysfs order; empty when there are
// none (yet).
std::vector<std::string> EvdevNodesOf(const std::string& hidrawNode);

// Where a touch arrived, in the device's absolute units.
struct EvdevTouch {
  int x = 0;
  int y = 0;
};

// One evdev node opened for reading, its state kept by libevdev.
class EvdevDevice {
 public:
  explicit EvdevDevice(const std::string& node);
  ~EvdevDevice();
  EvdevDevice(const EvdevDevice&) = delete;
  EvdevDevice& operator=(const EvdevDevice&) = delete;

  bool Ok() const { return m_dev != nullptr; }
  const std::string& Node() const { return m_node; }
  bool Has(unsigned type, unsigned code) const;
  // Whether it reports contacts in slots (a multi-touch device).
  bool MultiTouch() const;
  // The largest value of an absolute axis, 0 when it has none.
  int Maximum(unsigned code) const;

  // Throws away the events waiting now.
  void Drain();
  // Reads the events that arrive within the time (a finger held still sends nothing after its
  // first frame); then, with a finger down (BTN_TOUCH), the position of the first slot's contact
  // (slots) or ABS_X / ABS_Y.
  std::optional<EvdevTouch> TouchAfter(std::chrono::milliseconds during, bool slots);
  // How many ABS_MT_* events were read so far.
  int MultiTouchEvents() const { return m_multiTouchEvents; }
  // How many events arrive within the time (0 when the device stays silent).
  int CountEvents(std::chrono::milliseconds during);

 private:
  // Reads one event; false after the deadline.
  bool NextEvent(std::chrono::steady_clock::time_point deadline, unsigned& type, unsigned& code);

  std::string m_node;
  int m_fd = -1;
  libevdev* m_dev = nullptr;
  int m_multiTouchEvents = 0;
};

}  // namespace quorix::vm
