/*
 * Run-length encodes the reads: Add only counts while the read repeats, and WriteRun prints the
 * pending run once a different read, a full count or Finish ends it.
 */
#include "script_writer.h"

#include <cstring>

namespace quorix::record {
namespace {

// The largest count a `repeat` directive takes; a longer run is written in pieces.
constexpr std::size_t MAX_REPEAT = 100000000;

}  // namespace

void ScriptWriter::Add(const Read& read) {
  // The lengths are compared first, so memcmp never looks at stale bytes of m_last. At MAX_REPEAT
  // an equal read starts a new line.
  if (m_runLength > 0 && m_runLength < MAX_REPEAT && read.length == m_last.length &&
      std::memcmp(read.bytes.data(), m_last.bytes.data(), read.length) == 0) {
    ++m_runLength;
    return;
  }
  WriteRun();
  m_last.length = read.length;
  std::memcpy(m_last.bytes.data(), read.bytes.data(), read.length);
  m_runLength = 1;
}

void ScriptWriter::Finish() {
  WriteRun();
  std::fflush(m_out);
}

void ScriptWriter::WriteRun() {
  if (m_runLength == 0) {
    return;
  }
  if (m_runLength > 1) {
    std::fprintf(m_out, "repeat %zu ", m_runLength);
  }
  std::fputs("report", m_out);
  for (std::size_t i = 0; i < m_last.length; ++i) {
    std::fprintf(m_out, " %02x", m_last.bytes[i]);
  }
  std::fputc('\n', m_out);
  // With nothing pending, a second Finish writes no line twice.
  m_runLength = 0;
}

}  // namespace quorix::record
