// The reader's per-frame path: complete frame pairs (33 left + 33 right profile reports, two
// shadows per side) through report assembly, shadow detection and triangulation, against
// references built from five bright frames per side; shadow reports through assembly and
// triangulation; and both through the whole dialog logic.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "app/dialog/dialog.h"
#include "app/dialog/dialog_test_peer.h"
#include "base/report_format.h"
#include "base/sensor_frame.h"
#include "base/shadow_list.h"
#include "device/input_report.h"
#include "sensing/reference_build.h"
#include "sensing/shadow_detection.h"
#include "sensing/triangulation.h"
#include "sim/virtual_panel.h"
#include "support/fake_host.h"
#include "support/fake_link.h"

namespace quorix {
namespace {

using Report = std::array<std::uint8_t, REPORT_SIZE>;

// The threshold is three quarters of this level, so lit pixels stay 500 above it and SHADOW falls
// 1200 below it.
constexpr std::uint16_t LIT = 2000;  // threshold after the build: 1500
constexpr std::uint16_t SHADOW = 300;

// Both ends are inclusive: {300, 320} darkens 21 pixels.
struct Run {
  int start, end;
};

// The 33 reports of one side; pixels inside `dark` read SHADOW, all others LIT.
std::vector<Report> SideReports(Side side, const std::vector<Run>& dark) {
  std::vector<Report> reports;
  // Byte 1 gives the side and the position together: 0 to 32 are the left side's reports, 33 to 65
  // the right's.
  const int firstKind = side == Side::Left ? 0 : REPORTS_PER_SIDE;
  for (int s = 0; s < REPORTS_PER_SIDE; ++s) {
    Report report{};
    report[1] = static_cast<std::uint8_t>(firstKind + s);
    for (int k = 0; k < VALUES_PER_REPORT; ++k) {
      // Pixel numbers run on from report to report, so a dark run may start in one report and end
      // in the next.
      const int pixel = VALUES_PER_REPORT * s + k;
      std::uint16_t value = LIT;
      for (const Run& run : dark) {
        if (pixel >= run.start && pixel <= run.end) {
          value = SHADOW;
        }
      }
      // Values are stored low byte first from byte 3 on: SHADOW, 300 or 0x012C, becomes 0x2C then
      // 0x01. In a 65-byte report the last value that fits is k = 30, in bytes 63 and 64.
      report[static_cast<std::size_t>(3 + 2 * k)] = static_cast<std::uint8_t>(value & 0xFF);
      report[static_cast<std::size_t>(4 + 2 * k)] = static_cast<std::uint8_t>(value >> 8);
    }
    reports.push_back(report);
  }
  return reports;
}

// The left side's 33 reports come first, so that side is complete halfway through the 66.
std::vector<Report> FramePair(const std::vector<Run>& left, const std::vector<Run>& right) {
  std::vector<Report> reports = SideReports(Side::Left, left);
  const std::vector<Report> rightReports = SideReports(Side::Right, right);
  reports.insert(reports.end(), rightReports.begin(), rightReports.end());
  return reports;
}

// Holds what must last from one report to the next: the partly filled frame, both shadow lists and
// the tracker's state. A benchmark keeps one Reader throughout, so later frames meet the
// references and tracking left by earlier ones.
struct Reader {
  SensorFrame frame;
  ShadowList shadowLeft{};
  ShadowList shadowRight{};
  PanelParameters panel;
  TriangulationState tracking{};
  TouchPoints touch{};

  // Hands each report to the assembly and lets the returned event choose the work. Reports that
  // complete nothing cost only their assembly.
  void Run(const std::vector<Report>& reports) {
    for (const Report& report : reports) {
      const FrameEvent event =
          AssembleInputReport(frame, report.data(), report.size(), shadowLeft, shadowRight, panel);
      if (event == FrameEvent::LeftComplete || event == FrameEvent::RightComplete) {
        // Profile values must become shadow lists before they can be triangulated. This runs at
        // each side's completion, so a frame pair is searched and triangulated twice.
        FindShadows(frame, shadowLeft, shadowRight);
        touch = TouchPoints{};
        benchmark::DoNotOptimize(Triangulate(tracking, panel, shadowLeft, shadowRight, touch));
      } else if (event == FrameEvent::ShadowReport) {
        // A shadow report brings its spans ready made, so FindShadows is skipped. The points are
        // cleared first so that none remain from the previous frame, while the tracking state is
        // kept.
        touch = TouchPoints{};
        benchmark::DoNotOptimize(Triangulate(tracking, panel, shadowLeft, shadowRight, touch));
      }
      benchmark::DoNotOptimize(event);
    }
  }
};

// The build has to be started before the bright frames, which supply its references; only then can
// dark pixels be told from lit ones. All of this happens before the timed loop.
void BM_FramePairPipeline(benchmark::State& state) {
  Reader reader;
  StartReferenceBuild(reader.frame);
  const std::vector<Report> bright = FramePair({}, {});
  for (int i = 0; i < REFERENCE_FRAMES; ++i) {
    reader.Run(bright);
  }
  const std::vector<Report> touched = FramePair({{300, 320}, {650, 662}}, {{210, 225}, {700, 715}});
  reader.Run(touched);
  // Without this check a setup that finds no shadows would still run and report a misleadingly
  // short time.
  if (CountShadowSpans(reader.shadowLeft) != 2 || CountShadowSpans(reader.shadowRight) != 2) {
    state.SkipWithError("the frame pair does not give two shadows per side");
    return;
  }
  for (auto _ : state) {
    reader.Run(touched);
    benchmark::DoNotOptimize(reader.shadowLeft);
    benchmark::DoNotOptimize(reader.shadowRight);
    benchmark::ClobberMemory();
  }
  // Items are single reports, 66 per iteration, while the counter below counts whole pairs.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(touched.size()));
  state.counters["frame_pairs/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FramePairPipeline);

// Times the detection alone: the frame is assembled once in the setup, and the same pixels are
// then searched in every iteration.
void BM_FindShadows(benchmark::State& state) {
  Reader reader;
  StartReferenceBuild(reader.frame);
  for (int i = 0; i < REFERENCE_FRAMES; ++i) {
    reader.Run(FramePair({}, {}));
  }
  reader.Run(FramePair({{300, 320}, {650, 662}}, {{210, 225}, {700, 715}}));
  for (auto _ : state) {
    FindShadows(reader.frame, reader.shadowLeft, reader.shadowRight);
    benchmark::DoNotOptimize(reader.shadowLeft);
    benchmark::DoNotOptimize(reader.shadowRight);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindShadows);

// Needs no reference build, since no profile values are compared. The spans are computed with the
// reader's own panel parameters, so triangulation works with the same geometry.
void BM_ShadowReportPipeline(benchmark::State& state) {
  Reader reader;
  const std::vector<Point> touches = {{1500, 900}, {3300, 1900}};
  std::vector<Report> reports;
  // The first report holds only the first touch and the second holds both, so each iteration goes
  // from one touch to two, and the next one back to one.
  for (std::size_t n = 1; n <= touches.size(); ++n) {
    const sim::TouchSpans spans =
        sim::SpansForTouches(std::span<const Point>(touches.data(), n), reader.panel);
    reports.push_back(sim::BuildShadowReport(spans.left, spans.right, reader.panel));
  }
  for (auto _ : state) {
    reader.Run(reports);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(reports.size()));
}
BENCHMARK(BM_ShadowReportPipeline);

// The whole dialog logic with nothing running: every frame reaches the touch dispatcher.

void BM_DialogFramePairs(benchmark::State& state) {
  test_support::FakeLink link;
  test_support::FakeHost host;
  auto dlg = std::make_unique<Dialog>(link, host);
  dlg->OnInitDialog();
  // The build is started directly on the dialog's own frame, so the bright reports that follow
  // through OnInputReport supply its references.
  StartReferenceBuild(DialogTestPeer::State(*dlg).m_frame);
  const std::vector<Report> bright = FramePair({}, {});
  for (int i = 0; i < REFERENCE_FRAMES; ++i) {
    for (const Report& r : bright) {
      dlg->OnInputReport(r.data(), r.size());
    }
  }
  const std::vector<Report> touched = FramePair({{300, 320}, {650, 662}}, {{210, 225}, {700, 715}});
  for (auto _ : state) {
    for (const Report& r : touched) {
      dlg->OnInputReport(r.data(), r.size());
    }
    benchmark::DoNotOptimize(DialogTestPeer::State(*dlg).m_touch);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(touched.size()));
}
BENCHMARK(BM_DialogFramePairs);

}  // namespace
}  // namespace quorix
