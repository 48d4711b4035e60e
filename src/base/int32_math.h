// Signed 32-bit arithmetic that wraps like a 32-bit machine (two's complement), without the
// undefined behaviour of signed overflow.
#pragma once

#include <climits>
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

// A double truncated toward zero into int32. A value that is not finite or lies outside the
// int32 range gives -2147483648, as the processor's conversion does, instead of undefined
// behaviour.
constexpr std::int32_t TruncToInt32(double v) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) {
    return INT32_MIN;
  }
  return static_cast<std::int32_t>(v);
}

}  // namespace quorix
