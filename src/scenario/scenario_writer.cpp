/*
 * Formats panel reads as text lines and merges equal reads that follow each other. Add holds back
 * the latest read with a count; WriteRun puts it out when a different read, a full run, a comment
 * or Finish ends the run. Finish has to come last, or the pending run is never written.
 */
#include "scenario/scenario_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace quorix::scenario {
namespace {

constexpr char HEX_DIGITS[] = "0123456789abcdef";

}  // namespace

std::size_t FormatReportLine(std::uint64_t count, std::span<const std::uint8_t> bytes,
                             std::span<char, MAX_REPORT_LINE> line) {
  // `put` does not check for room; MAX_REPORT_LINE provides it. Besides three characters per byte,
  // the longest line needs 7 + 9 + 1 + 6 + 1 = 24 of the 32 reserved.
  char* p = line.data();
  auto put = [&p](std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    p += text.size();
  };
  if (count > 1) {
    put("repeat ");
    p = std::to_chars(p, line.data() + line.size(), std::min(count, MAX_REPEAT)).ptr;
    put(" ");
  }
  put("report");
  for (const std::uint8_t byte : bytes.first(std::min(bytes.size(), MAX_REPORT_BYTES))) {
    const char hex[3] = {' ', HEX_DIGITS[byte >> 4], HEX_DIGITS[byte & 0x0F]};
    put(std::string_view(hex, sizeof hex));
  }
  put("\n");
  return static_cast<std::size_t>(p - line.data());
}

void Writer::Add(std::span<const std::uint8_t> read) {
  read = read.first(std::min(read.size(), MAX_REPORT_BYTES));
  if (m_runLength > 0 && m_runLength < MAX_REPEAT && read.size() == m_lastLength &&
      std::equal(read.begin(), read.end(), m_last.begin())) {
    ++m_runLength;
    return;
  }
  WriteRun();
  std::copy(read.begin(), read.end(), m_last.begin());
  m_lastLength = read.size();
  m_runLength = 1;
}

void Writer::Comment(std::string_view text) {
  WriteRun();
  std::fputs("# ", m_out);
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would compare as negative and become '?'; the cast
    // lets UTF-8 text through.
    const auto u = static_cast<unsigned char>(c);
    std::fputc(u < 0x20 || u == 0x7F ? '?' : c, m_out);
  }
  std::fputc('\n', m_out);
}

void Writer::Finish() {
  WriteRun();
  std::fflush(m_out);
}

void Writer::WriteRun() {
  if (m_runLength == 0) {
    return;
  }
  const std::size_t length =
      FormatReportLine(m_runLength, std::span(m_last.data(), m_lastLength), m_line);
  std::fwrite(m_line.data(), 1, length, m_out);
  m_runLength = 0;
}

}  // namespace quorix::scenario
