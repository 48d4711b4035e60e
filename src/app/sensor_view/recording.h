// The reads of a quorix-record recording (a scenario script of `report HEX` and
// `repeat N report HEX` lines), for the sensor view to show offline. The lines are read by the
// scenario format's reader (scenario/scenario_reader.h); other directives of a script are skipped:
// only what the panel sent is shown.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/report_format.h"

namespace quorix {

// One read, `count` times in a row.
struct RecordedRead {
  std::array<std::uint8_t, REPORT_SIZE> bytes{};
  std::size_t length = 0;  // bytes read; only the first REPORT_SIZE are kept
  std::uint64_t count = 1;
};

enum class RecordingLine { Read, Other, Malformed };

// Reads one line: Read (into `out`) for a `report` line, possibly under `repeat N`; Other for a
// blank line, a comment or another directive; Malformed for a `report` or `repeat` line that
// cannot be read.
RecordingLine ParseRecordingLine(std::string_view line, RecordedRead& out);

struct Recording {
  std::vector<RecordedRead> reads;
  std::uint64_t totalReads = 0;
  std::size_t otherLines = 0;
  // Line number (from 1) of the first malformed line; 0 when there is none.
  std::size_t firstMalformedLine = 0;
};

// Parses a whole script; malformed lines are counted out, the rest is kept.
Recording ParseRecording(std::string_view text);

}  // namespace quorix
