// Writing a nine-point run's service record as the application does at the run's end: the JSON
// (atomically, synced) and the one-page PDF beside it. Each iteration writes a new record in a
// scratch directory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/qt/records/service_records.h"
#include "platform/records/record_file_sink.h"

namespace quorix {
namespace {

// Fills a record with fixed values, so every iteration has the same content to write.
ServiceRecord NinePointRecord() {
  ServiceRecord r;
  r.procedure = RecordProcedure::NinePoint;
  r.panel = {"/dev/hidraw3", 0x1737, 0x1129, 0x0100, "A1B2", "Maker", "Panel"};
  r.screen = {"HDMI-1", 1920, 1080, 0, 0, 1.0};
  r.systemMode = 1;
  for (int k = 0; k < 9; ++k) {
    // Points go row by row: k = 5 is column 2, row 1, giving target (1880, 540) and measured point
    // (4413, 1497.25).
    r.targets.push_back({40.0 + 920 * (k % 3), 40.0 + 500 * (k / 3)});
    r.measured.push_back({386.0 + 2013.5 * (k % 3), 387.0 + 1110.25 * (k / 3)});
  }
  // The optional must hold its array before the loop below dereferences it.
  r.coefficients = std::array<CoefficientSet, 4>{};
  for (CoefficientSet& set : *r.coefficients) {
    set = {0.4588407121511486,     1e-17,
           -138.08548740234312,    -0.0001544017515621875,
           0.45198419716026456,    -135.83125773691918,
           1.7953692042113837e-06, 2.98e-18};
  }
  for (std::uint8_t type : {0x05, 0x00, 0x01, 0x10}) {
    OutputBytes report{};
    report[1] = 0xF0;
    report[2] = type;
    for (std::size_t i = 5; i < report.size(); ++i) {
      // The cast keeps the low byte: i = 37 gives 259, stored as 3.
      report[i] = static_cast<std::uint8_t>(i * 7);
    }
    r.reports.push_back({report, true});
    r.restoreReports.push_back(report);
  }
  RecordVerification v;
  v.pass = true;
  v.meanPx = 3.1;
  v.worstPx = 5.2;
  for (int k = 0; k < 5; ++k) {
    v.crosses.push_back(
        {{480.0 + 240 * k, 270}, {483.0 + 240 * k, 272}, {482.0 + 240 * k, 271}, 3.6, 0.9});
  }
  r.verification = v;
  return r;
}

// Everything but the copy of the record and KeepRecord stays outside the timed loop. The random
// suffix keeps runs at the same time out of each other's directory.
void WriteRecords(benchmark::State& state, bool pdf) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("quorix-bench-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(dir);
  int seconds = 0;
  // Each call moves one second on, so no two calls in a run give the same time: s = 90061 gives
  // day 02, 01:01:01. The counter is captured by reference, so copies of the lambda share it.
  auto clock = [&seconds] {
    char text[32];
    const int s = seconds++;
    std::snprintf(text, sizeof text, "2026-12-%02dT%02d:%02d:%02dZ", 1 + s / 86400, (s / 3600) % 24,
                  (s / 60) % 60, s % 60);
    return std::string(text);
  };
  RecordFileSink sink(dir.string(), {clock, "bench-3", nullptr});
  RecordPdfWriter pdfWriter(Language::English);
  if (pdf) {
    sink.AddObserver(pdfWriter);
  }
  const ServiceRecord original = NinePointRecord();
  for (auto _ : state) {
    // A fresh copy means that nothing KeepRecord may change in its argument reaches the next
    // iteration. Its cost is part of the measured time.
    ServiceRecord record = original;
    std::string error;
    if (!sink.KeepRecord(record, error)) {
      state.SkipWithError(error.c_str());
      // The loop must be left after SkipWithError; breaking instead of returning still lets the
      // scratch directory be removed.
      break;
    }
  }
  std::filesystem::remove_all(dir);
}

void BM_WriteNinePointRecordJson(benchmark::State& state) {
  WriteRecords(state, false);
}
BENCHMARK(BM_WriteNinePointRecordJson)->Unit(benchmark::kMillisecond);

// The difference from the JSON benchmark is the cost of the PDF observer.
void BM_WriteNinePointRecordJsonAndPdf(benchmark::State& state) {
  WriteRecords(state, true);
}
BENCHMARK(BM_WriteNinePointRecordJsonAndPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorix
