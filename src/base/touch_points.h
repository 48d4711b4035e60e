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

}  // namespace quorix
