// Reads arbitrary lines as the scenario format's users do: quorix-replay (the format's reader and
// the virtual panel's settings) and the sensor view's recordings. Every `report` line read is
// written again by the format's writer, and that line must read back as the same reads.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/sensor_view/recording.h"
#include "replay/script.h"
#include "scenario/scenario_reader.h"
#include "scenario/scenario_writer.h"

namespace {

void CheckRoundTrip(const quorix::scenario::Directive& read) {
  using quorix::scenario::Directive;
  static std::array<char, quorix::scenario::MAX_REPORT_LINE> line;
  static Directive again;
  if (read.count == 0) {
    return;  // `repeat 0`: nothing to write
  }
  const std::size_t length = quorix::scenario::FormatReportLine(read.count, read.Report(), line);
  if (length == 0 || line[length - 1] != '\n' ||
      quorix::scenario::ReadLine(std::string_view(line.data(), length - 1), again) !=
          quorix::scenario::LineStatus::Directive ||
      again.kind != quorix::scenario::DirectiveKind::Report || again.count != read.count ||
      !std::ranges::equal(again.Report(), read.Report())) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto step = std::make_unique<quorix::replay::Step>();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    bool empty = false;
    std::string reason;
    if (quorix::replay::ParseLine(line, *step, &empty, &reason) && !empty &&
        step->directive.kind == quorix::scenario::DirectiveKind::Report) {
      CheckRoundTrip(step->directive);
    }
    quorix::RecordedRead read;
    quorix::ParseRecordingLine(line, read);
    start = end + 1;
  }
  return 0;
}
