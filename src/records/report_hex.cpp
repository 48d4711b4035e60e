/*
 * Converts output reports to hex text and back, two digits a byte with the high half first;
 * writing gives lower case, reading takes either.
 */
#include "records/report_hex.h"

namespace quorix {
namespace {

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

}  // namespace

std::string ReportToHex(const OutputBytes& report) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string text;
  text.reserve(report.size() * 2);
  for (std::uint8_t byte : report) {
    text.push_back(DIGITS[byte >> 4]);
    text.push_back(DIGITS[byte & 0x0F]);
  }
  return text;
}

// The length is checked first, so each index below lies inside text. A bad digit stops midway,
// with the bytes before it already written to out.
bool ReportFromHex(std::string_view text, OutputBytes& out) {
  if (text.size() != out.size() * 2) {
    return false;
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int high = HexDigit(text[2 * i]);
    const int low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) {
      return false;
    }
    out[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return true;
}

}  // namespace quorix
