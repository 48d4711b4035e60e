/*
 * Feeds event nodes to a libinput context and reports touches going down, with their position, and
 * going up. TouchDown, TouchUp and Drain share NextOfType, which takes events off the context's
 * single queue in order and destroys them whether they match or not. A TouchUp call therefore
 * discards any touch-down it passes, so ask for the down first.
 */
#include "touch_libinput.h"

#include <fcntl.h>
#include <libinput.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace quorix::vm {
namespace {

int OpenRestricted(const char* path, int flags, void*) {
  const int fd = open(path, flags | O_CLOEXEC);
  // libinput expects a failed open as a negative errno value, not as -1.
  return fd >= 0 ? fd : -errno;
}

void CloseRestricted(int fd, void*) {
  close(fd);
}

constexpr libinput_interface kInterface = {OpenRestricted, CloseRestricted};

}  // namespace

LibinputTouches::LibinputTouches(const std::vector<std::string>& nodes, int screenWidth,
                                 int screenHeight)
    : m_li(libinput_path_create_context(&kInterface, nullptr)),
      m_width(screenWidth),
      m_height(screenHeight) {
  if (m_li == nullptr) {
    return;
  }
  for (const std::string& node : nodes) {
    libinput_device* device = libinput_path_add_device(m_li, node.c_str());
    // A node libinput refuses gives null and is skipped. The context owns the device, so it is not
    // released here.
    if (device != nullptr &&
        libinput_device_has_capability(device, LIBINPUT_DEVICE_CAP_TOUCH) != 0) {
      ++m_touchDevices;
    }
  }
}

LibinputTouches::~LibinputTouches() {
  if (m_li != nullptr) {
    libinput_unref(m_li);
  }
}

bool LibinputTouches::NextOfType(int type, std::chrono::steady_clock::time_point deadline,
                                 ScreenPosition* position) {
  if (m_li == nullptr) {
    return false;
  }
  for (;;) {
    // libinput_get_event only takes from the queue; dispatch is what reads the devices and fills
    // it, so it must run again after each poll.
    libinput_dispatch(m_li);
    while (libinput_event* event = libinput_get_event(m_li)) {
      const bool wanted = libinput_event_get_type(event) == type;
      // Read before the event is destroyed, as touch points into it. Only TouchDown passes a
      // position, since touch-up events carry no coordinates.
      if (wanted && position != nullptr) {
        libinput_event_touch* touch = libinput_event_get_touch_event(event);
        position->x = libinput_event_touch_get_x_transformed(touch, static_cast<uint32_t>(m_width));
        position->y =
            libinput_event_touch_get_y_transformed(touch, static_cast<uint32_t>(m_height));
      }
      libinput_event_destroy(event);
      if (wanted) {
        return true;
      }
    }
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    if (left <= 0) {
      return false;
    }
    pollfd readable{libinput_get_fd(m_li), POLLIN, 0};
    poll(&readable, 1, static_cast<int>(left));
  }
}

void LibinputTouches::Drain() {
  // No event has type -1: everything waiting is read and thrown away.
  NextOfType(-1, std::chrono::steady_clock::now(), nullptr);
}

std::optional<ScreenPosition> LibinputTouches::TouchDown(std::chrono::milliseconds within) {
  ScreenPosition at;
  if (NextOfType(LIBINPUT_EVENT_TOUCH_DOWN, std::chrono::steady_clock::now() + within, &at)) {
    return at;
  }
  return std::nullopt;
}

bool LibinputTouches::TouchUp(std::chrono::milliseconds within) {
  return NextOfType(LIBINPUT_EVENT_TOUCH_UP, std::chrono::steady_clock::now() + within, nullptr);
}

}  // namespace quorix::vm
