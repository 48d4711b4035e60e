#include "app/sensor_view/recording.h"

namespace quorix {
namespace {

// A repeat count above this is refused (a recording holds far fewer reads).
constexpr std::uint64_t MAX_REPEAT = 1000000000000ULL;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view NextToken(std::string_view& rest) {
  std::size_t i = 0;
  while (i < rest.size() && IsBlank(rest[i])) {
    ++i;
  }
  std::size_t j = i;
  while (j < rest.size() && !IsBlank(rest[j])) {
    ++j;
  }
  const std::string_view token = rest.substr(i, j - i);
  rest.remove_prefix(j);
  return token;
}

int HexDigit(char c) {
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

bool ParseCount(std::string_view token, std::uint64_t& value) {
  int base = 10;
  if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
    base = 16;
    token.remove_prefix(2);
  }
  if (token.empty()) {
    return false;
  }
  value = 0;
  for (const char c : token) {
    const int d = HexDigit(c);
    if (d < 0 || d >= base || value > (MAX_REPEAT - static_cast<std::uint64_t>(d)) / base) {
      return false;
    }
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
  }
  return true;
}

bool ParseHexBytes(std::string_view rest, RecordedRead& out) {
  out.length = 0;
  for (std::string_view token = NextToken(rest); !token.empty(); token = NextToken(rest)) {
    if (token.size() % 2 != 0) {
      return false;
    }
    for (std::size_t i = 0; i < token.size(); i += 2) {
      const int high = HexDigit(token[i]);
      const int low = HexDigit(token[i + 1]);
      if (high < 0 || low < 0) {
        return false;
      }
      if (out.length < out.bytes.size()) {
        out.bytes[out.length] = static_cast<std::uint8_t>(high * 16 + low);
      }
      ++out.length;
    }
  }
  return true;
}

}  // namespace

RecordingLine ParseRecordingLine(std::string_view line, RecordedRead& out) {
  if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
    line = line.substr(0, hash);
  }
  std::string_view rest = line;
  std::uint64_t count = 1;
  std::string_view name = NextToken(rest);
  bool repeated = false;
  while (name == "repeat") {
    repeated = true;
    std::uint64_t n = 0;
    if (!ParseCount(NextToken(rest), n) || (n != 0 && count > MAX_REPEAT / n)) {
      return RecordingLine::Malformed;
    }
    count *= n;
    name = NextToken(rest);
  }
  if (name != "report") {
    if (repeated && name.empty()) {
      return RecordingLine::Malformed;
    }
    return RecordingLine::Other;
  }
  out = RecordedRead{};
  out.count = count;
  return ParseHexBytes(rest, out) ? RecordingLine::Read : RecordingLine::Malformed;
}

Recording ParseRecording(std::string_view text) {
  Recording recording;
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    RecordedRead read;
    switch (ParseRecordingLine(line, read)) {
      case RecordingLine::Read:
        if (read.count > 0) {
          recording.totalReads += read.count;
          recording.reads.push_back(read);
        }
        break;
      case RecordingLine::Other:
        if (line.find_first_not_of(" \t\r") != std::string_view::npos &&
            line.find_first_not_of(" \t\r") != line.find('#')) {
          ++recording.otherLines;
        }
        break;
      case RecordingLine::Malformed:
        if (recording.firstMalformedLine == 0) {
          recording.firstMalformedLine = number;
        }
        break;
    }
  }
  return recording;
}

}  // namespace quorix
