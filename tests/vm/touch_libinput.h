// libinput in the test VM: the panel's touch interface read through the library every desktop
// uses, from the event nodes the kernel made for it, with the properties udev gave them (a
// calibration matrix among them).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct libinput;

namespace quorix::vm {

// A position on the screen, in pixels.
struct ScreenPosition {
  double x = 0;
  double y = 0;
};

// A libinput context of its own (path backend) holding the event nodes libinput takes as
// devices; positions come out scaled to a screen of the given size, as a compositor asks for
// them.
class LibinputTouches {
 public:
  LibinputTouches(const std::vector<std::string>& nodes, int screenWidth, int screenHeight);
  ~LibinputTouches();
  LibinputTouches(const LibinputTouches&) = delete;
  LibinputTouches& operator=(const LibinputTouches&) = delete;

  // How many of the nodes libinput took as touch devices.
  int TouchDevices() const { return m_touchDevices; }
  // Throws away the events waiting now.
  void Drain();
  // Where the first touch that goes down within the time is, after libinput's calibration.
  std::optional<ScreenPosition> TouchDown(std::chrono::milliseconds within);
  // Whether a touch goes up within the time.
  bool TouchUp(std::chrono::milliseconds within);

 private:
  // The next event of the type within the deadline (others are thrown away); false without.
  bool NextOfType(int type, std::chrono::steady_clock::time_point deadline,
                  ScreenPosition* position);

  libinput* m_li = nullptr;
  int m_touchDevices = 0;
  int m_width;
  int m_height;
};

}  // namespace quorix::vm
