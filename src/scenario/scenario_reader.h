// Reads one line of a scenario script (docs/scenario-format.md) into a directive. One reader for
// every user of the format: quorix-replay runs the directives, the sensor view plays the
// `report` lines of a recording. Nothing is allocated: the directive holds its numbers and bytes
// in place and views of the line for its texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "scenario/scenario_limits.h"

namespace quorix::scenario {

enum class DirectiveKind : std::uint8_t {
  Unknown,  // the line names no directive
  Repeat,   // a malformed `repeat` prefix: its count, or nothing after it
  // Environment directives:
  Screen,
  LangId,
  Interface,
  PanelPresent,
  PanelAbsent,
  PanelVirtual,
  Writes,
  Opens,
  Answer,
  Os,
  // Dialog directives:
  Command,
  Report,
  Arrive,
  Remove,
  Close,
  Trace,            // `trace on` / `trace off`
  TraceProcedures,  // `trace procedures`
  DumpParams,
  DumpCoef,
  DumpPanel,
  Touch,
  Touch2,
  Lift,
  Probe,
  Verify,
  Records,
  Restore
};

struct Directive {
  DirectiveKind kind = DirectiveKind::Unknown;
  // Times in a row: the counts of the line's `repeat` prefixes multiplied (1 without one).
  std::uint64_t count = 1;
  bool repeated = false;
  // The numbers in the order written (`screen`, `langid`, `interface`, `os`, `command`,
  // `touch`, `touch2`, `lift`, `probe`).
  std::array<std::int64_t, 5> numbers{};
  // accept / yes / on / present: true (`writes`, `opens`, `answer`, `trace`).
  bool flag = false;
  // The PATH of `interface`, `arrive` and `remove`, when given, the DIR of `records` and the
  // FILE of `restore`: a view of the line. `restore` sets numbers[0] for `before` and numbers[1]
  // for `force`.
  std::string_view path;
  bool hasPath = false;
  // `panel virtual`: the seed (1 unless given) and the KEY=VALUE settings as written, a view of
  // the line for the virtual panel to read.
  std::uint64_t seed = 1;
  std::string_view settings;
  // `report`: the bytes read from the panel.
  std::array<std::uint8_t, MAX_REPORT_BYTES> bytes{};
  std::size_t length = 0;

  std::span<const std::uint8_t> Report() const { return {bytes.data(), length}; }
  bool IsEnvironment() const { return kind >= DirectiveKind::Screen && kind <= DirectiveKind::Os; }
  bool UsesVirtualPanel() const {
    return kind == DirectiveKind::Touch || kind == DirectiveKind::Touch2 ||
           kind == DirectiveKind::Lift || kind == DirectiveKind::Probe ||
           kind == DirectiveKind::Verify || kind == DirectiveKind::DumpPanel;
  }
  bool IsDump() const {
    return kind == DirectiveKind::DumpParams || kind == DirectiveKind::DumpCoef ||
           kind == DirectiveKind::DumpPanel;
  }
};

enum class LineStatus {
  Directive,  // `out` holds it
  Empty,      // blank, or a comment only
  Malformed   // `out.kind` tells what the line tried to be
};

// Reads one line (without its end of line). The views in `out` point into `line`. The bytes of
// `out` past its length are left as they were, so one directive can be reused line after line.
LineStatus ReadLine(std::string_view line, Directive& out);

}  // namespace quorix::scenario
