// Squared distances between two points in panel units, in wrapping 32-bit arithmetic.
#pragma once

#include <cstdint>

#include "base/int32_math.h"

namespace quorix {

// (ax - bx)^2 + (ay - by)^2.
constexpr std::int32_t SqDist(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by) {
  const std::int32_t dx = WrapSub(ax, bx);
  const std::int32_t dy = WrapSub(ay, by);
  return WrapAdd(WrapMul(dx, dx), WrapMul(dy, dy));
}

// (ax - bx)^2 / 10 + (ay - by)^2 / 10, each term divided on its own with truncation.
constexpr std::int32_t SqDistTenth(std::int32_t ax, std::int32_t ay, std::int32_t bx,
                                   std::int32_t by) {
  const std::int32_t dx = WrapSub(ax, bx);
  const std::int32_t dy = WrapSub(ay, by);
  return WrapAdd(WrapMul(dx, dx) / 10, WrapMul(dy, dy) / 10);
}

}  // namespace quorix
