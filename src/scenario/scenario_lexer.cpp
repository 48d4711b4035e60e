/*
 * Splits a script line into tokens and converts tokens to numbers or bytes. The Lexer keeps one
 * view that shrinks from the front as tokens are taken, so the line's text must outlive the lexer
 * and its tokens. The two parsers are independent of it and take any token.
 */
#include "scenario/scenario_lexer.h"

#include <algorithm>
#include <limits>

namespace quorix::scenario {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// The value of a digit in base 16; -1 for another character.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Negating after the cast to unsigned avoids signed overflow: INT64_MIN gives 2^63.
std::uint64_t Magnitude(std::int64_t v) {
  return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

}  // namespace

Lexer::Lexer(std::string_view line) : m_rest(line.substr(0, line.find('#'))) {
  SkipBlanks();
}

void Lexer::SkipBlanks() {
  std::size_t i = 0;
  while (i < m_rest.size() && IsBlank(m_rest[i])) {
    ++i;
  }
  m_rest.remove_prefix(i);
}

std::string_view Lexer::Next() {
  std::size_t end = 0;
  while (end < m_rest.size() && !IsBlank(m_rest[end])) {
    ++end;
  }
  const std::string_view token = m_rest.substr(0, end);
  m_rest.remove_prefix(end);
  // Keeps the rest either empty or starting at a token, so AtEnd is right even when only blanks
  // followed.
  SkipBlanks();
  return token;
}

bool Lexer::AtEnd() const {
  return m_rest.empty();
}

bool ParseNumber(std::string_view token, std::int64_t min, std::int64_t max, std::int64_t& value) {
  const bool negative = !token.empty() && token.front() == '-';
  if (negative) {
    token.remove_prefix(1);
  }
  std::uint64_t base = 10;
  // A bare "0x" is too short for base 16 and fails below at the 'x'.
  if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
    base = 16;
    token.remove_prefix(2);
  }
  if (token.empty()) {
    return false;
  }
  // Reading stops at the first digit that takes the number beyond min .. max: nothing overflows.
  const std::uint64_t limit = std::max(Magnitude(min), Magnitude(max));
  std::uint64_t v = 0;
  for (const char c : token) {
    const int digit = DigitValue(c);
    const auto d = static_cast<std::uint64_t>(digit);
    // With limit 255 and v = 25, the digit 5 passes since (255 - 5) / 10 is 25, but 6 fails since
    // (255 - 6) / 10 is 24.
    if (digit < 0 || d >= base || d > limit || v > (limit - d) / base) {
      return false;
    }
    v = v * base + d;
  }
  // v <= 2^63 here; its negative always fits, its positive only up to INT64_MAX.
  std::int64_t result = 0;
  if (negative) {
    // Negating v - 1 first lets 2^63 reach INT64_MIN without overflow.
    result = v == 0 ? 0 : -static_cast<std::int64_t>(v - 1) - 1;
  } else if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    result = static_cast<std::int64_t>(v);
  } else {
    return false;
  }
  // The limit above is the larger magnitude of the two bounds, so with -10 .. 100 a value of -50
  // is only caught here.
  if (result < min || result > max) {
    return false;
  }
  value = result;
  return true;
}

// Pairs before a bad one stay written and counted: "12G4" stores 0x12, advances length by one,
// then returns false.
bool AppendHexBytes(std::string_view token, std::span<std::uint8_t> bytes, std::size_t& length) {
  if (token.size() % 2 != 0) {
    return false;
  }
  for (std::size_t i = 0; i < token.size(); i += 2) {
    const int high = DigitValue(token[i]);
    const int low = DigitValue(token[i + 1]);
    if (high < 0 || low < 0 || length >= bytes.size()) {
      return false;
    }
    bytes[length++] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return true;
}

}  // namespace quorix::scenario
