// Lens tables: entry i is the slope of the ray that lens-table index i sees, measured from the
// line between the two sensors. The right table is the left one reversed.
#pragma once

#include <array>

namespace quorix {

inline constexpr int LENS_TABLE_SIZE = 479;

extern const std::array<double, LENS_TABLE_SIZE> TAN_TABLE_LEFT;
extern const std::array<double, LENS_TABLE_SIZE> TAN_TABLE_RIGHT;

}  // namespace quorix
