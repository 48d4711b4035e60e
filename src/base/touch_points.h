// Points in panel coordinates: left sensor at (0, 0), right sensor at (L1, 0), y into the screen.
#pragma once

#include <cstdint>

namespace quorix {

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct TouchPoints {
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y2 = 0;
  friend bool operator==(const TouchPoints&, const TouchPoints&) = default;
};

// The touches of the latest frame the dialog handled, in panel coordinates. The platform reads it
// to tell where the panel itself sees a finger (the screen chosen by touch, the predicted point of
// a verification cross) without repainting for every frame.
struct TouchSample {
  std::uint64_t frame = 0;  // touch frames handled so far; 0 before the first
  std::int32_t count = 0;   // 0, 1 or 2 touches in that frame
  TouchPoints points{};     // x1, y1 the first touch; x2, y2 the second
  friend bool operator==(const TouchSample&, const TouchSample&) = default;
};

}  // namespace quorix
