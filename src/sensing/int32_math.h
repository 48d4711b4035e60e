// Signed 32-bit arithmetic that wraps like a 32-bit machine (two's complement), without the
// undefined behaviour of signed overflow.
#pragma once

#include <cstdint>

namespace quorix {

constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
// Truncating division; INT32_MIN / -1 wraps to INT32_MIN as the machine's result would be
// undefined. Division by zero is the caller's to avoid.
constexpr std::int32_t WrapDiv(std::int32_t a, std::int32_t b) {
  if (b == -1) {
    return WrapSub(0, a);
  }
  return a / b;
}

}  // namespace quorix
