// The window's paint of each full-screen view at 1920 x 1080: the whole picture drawn into the
// off-screen buffer, then copied to the window's backing store in one piece, as paintEvent does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "app/dialog/dialog.h"
#include "platform/qt/displays/target_painter.h"
#include "screen/target_layout.h"

namespace quorix {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

PaintState FullScreen() {
  PaintState s;
  s.drawOffsetY = 0;
  LayoutCalibrationTargets(kWidth, kHeight, s.calibrationTargets);
  LayoutFineTuneTargets(kWidth, kHeight, s.fineTuneTargets);
  return s;
}

// The views, by number: which procedure runs and at which step.
struct ViewInputs {
  std::int32_t ninePointCollecting;
  std::int32_t pointIndex;
  std::int32_t fineTuneActive;
  std::int32_t fineTuneIndex;
  LedStep ledStep;
};
constexpr ViewInputs kViews[] = {
    {1, 0, 0, -1,
     LedStep::Off},  // 0: nine-point, first target: a crosshair and eight pending rings
    {1, 8, 0, -1, LedStep::Off},           // 1: nine-point, last target: eight done markers
    {0, -1, 1, 0, LedStep::Off},           // 2: fine tune, first target
    {0, -1, 1, 11, LedStep::Off},          // 3: fine tune, last target: eleven done markers
    {0, -1, 0, -1, LedStep::RightBottom},  // 4: LED setup, the lower-right corner arrow
    {0, -1, 0, -1, LedStep::Off},          // 5: nothing running, the background alone
};

PaintState View(std::size_t view) {
  PaintState s = FullScreen();
  const ViewInputs& v = kViews[view];
  s.ninePointCollecting = v.ninePointCollecting;
  s.pointIndex = v.pointIndex;
  s.fineTuneActive = v.fineTuneActive;
  s.fineTuneIndex = v.fineTuneIndex;
  s.ledStep = v.ledStep;
  s.ledCornerSeen = true;
  s.shownTargets = ShownTargets(s);
  return s;
}

void BM_PaintFullScreenView(benchmark::State& state) {
  const PaintState view = View(static_cast<std::size_t>(state.range(0)));
  QImage buffer(kWidth, kHeight, QImage::Format_RGB32);
  QImage window(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    {
      QPainter offscreen(&buffer);
      PaintTargetDisplay(offscreen, buffer.size(), view);
    }
    QPainter onto(&window);
    onto.drawImage(0, 0, buffer);
    onto.end();
    benchmark::DoNotOptimize(window.constBits());
  }
}
BENCHMARK(BM_PaintFullScreenView)
    ->ArgName("view")
    ->Arg(0)  // nine-point, first target
    ->Arg(1)  // nine-point, last target
    ->Arg(2)  // fine tune, first target
    ->Arg(3)  // fine tune, last target
    ->Arg(4)  // LED setup corner arrow
    ->Arg(5)  // background only
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorix

int main(int argc, char** argv) {
  // Painting needs the GUI module set up (the verification's picture comes from its widget, and
  // identify by touch has widgets); no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
