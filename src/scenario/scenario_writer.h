// Writes a scenario script (docs/scenario-format.md): reads from the panel as `report` lines, a
// run of identical reads as one `repeat N report HEX` line, and comment lines. quorix-record
// writes its recordings with it. Per read nothing is allocated.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

#include "scenario/scenario_limits.h"

namespace quorix::scenario {

// The longest line FormatReportLine writes, its end of line included.
inline constexpr std::size_t MAX_REPORT_LINE = 32 + 3 * MAX_REPORT_BYTES;

// Writes the line for `count` (1 .. MAX_REPEAT) reads of `bytes` (at most MAX_REPORT_BYTES) into
// `line`: `report` and each byte as ` xx`, after `repeat N ` when count is above 1, and '\n'.
// Returns its length.
std::size_t FormatReportLine(std::uint64_t count, std::span<const std::uint8_t> bytes,
                             std::span<char, MAX_REPORT_LINE> line);

class Writer {
 public:
  explicit Writer(std::FILE* out) : m_out(out) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // One read (of which the first MAX_REPORT_BYTES bytes are kept); its line is written once the
  // run of identical reads it belongs to ends, or has MAX_REPEAT reads.
  void Add(std::span<const std::uint8_t> read);
  // A comment line, `# TEXT`, after the pending run; control characters in TEXT become '?', so
  // that it stays one comment line.
  void Comment(std::string_view text);
  // Writes the pending run, if any, and flushes.
  void Finish();

 private:
  void WriteRun();

  std::FILE* m_out;
  std::array<std::uint8_t, MAX_REPORT_BYTES> m_last{};
  std::size_t m_lastLength = 0;
  // Reads in the pending run of reads equal to m_last; 0 when none is pending.
  std::uint64_t m_runLength = 0;
  std::array<char, MAX_REPORT_LINE> m_line{};
};

}  // namespace quorix::scenario
