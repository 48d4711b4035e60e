// The tokens of one line of a scenario script: blanks (space, tab, carriage return) separate
// them and `#` starts a comment to the end of the line. Works on views of the line: nothing is
// copied or allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quorix::scenario {

class Lexer {
 public:
  // The line without its end of line; its comment is cut off here.
  explicit Lexer(std::string_view line);

  // The next token; empty at the end of the line.
  std::string_view Next();
  bool AtEnd() const;
  // What is left of the line (its comment cut off), from the next token on.
  std::string_view Rest() const { return m_rest; }

 private:
  void SkipBlanks();

  std::string_view m_rest;
};

// A number: an optional '-', then decimal digits or `0x` and hexadecimal digits. False unless
// the whole token is one and it lies within min .. max.
bool ParseNumber(std::string_view token, std::int64_t min, std::int64_t max, std::int64_t& value);

// Appends the bytes a token of hexadecimal digit pairs stands for to bytes[length..]. False for
// an odd number of digits, a character that is not a hexadecimal digit, or more bytes than fit.
bool AppendHexBytes(std::string_view token, std::span<std::uint8_t> bytes, std::size_t& length);

}  // namespace quorix::scenario
