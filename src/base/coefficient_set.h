// One projective mapping X = (a x + b y + c) / (g x + h y + 1), Y = (d x + e y + f) / (g x + h y +
// 1).
#pragma once

#include <array>

namespace quorix {

using CoefficientSet = std::array<double, 8>;  // a, b, c, d, e, f, g, h

}  // namespace quorix
