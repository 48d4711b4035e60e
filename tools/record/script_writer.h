// Writes reads from the panel as `report` directives of a scenario script, collapsing a run of
// identical consecutive reads into one `repeat N report HEX` line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "read_queue.h"

namespace quorix::record {

class ScriptWriter {
 public:
  explicit ScriptWriter(std::FILE* out) : m_out(out) {}
  ScriptWriter(const ScriptWriter&) = delete;
  ScriptWriter& operator=(const ScriptWriter&) = delete;

  // One read; its line is written once the run it belongs to ends.
  void Add(const Read& read);
  // Writes the pending run, if any.
  void Finish();

 private:
  void WriteRun();

  std::FILE* m_out;
  Read m_last;
  // Reads in the pending run of reads equal to m_last; 0 when none is pending.
  std::size_t m_runLength = 0;
};

}  // namespace quorix::record
