// Formatting of transcript lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorix::replay {

// text in double quotes with JSON escaping; other characters as they are (raw UTF-8).
std::string Quoted(const std::string& text);
// Bytes as lowercase hex digits, two per byte.
std::string Hex(const std::uint8_t* data, std::size_t length);

}  // namespace quorix::replay
