// The window's paint of each full-screen view at 1920 x 1080: the whole picture drawn into the
// off-screen buffer, then copied to the window's backing store in one piece, as paintEvent does.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "app/quorix_dlg.h"
#include "platform/qt/target_painter.h"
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

// The views by number: the procedure and its step.
PaintState View(int view) {
  PaintState s = FullScreen();
  switch (view) {
    case 0:  // the nine-point calibration's first target: one crosshair, eight pending rings
      s.ninePointCollecting = 1;
      s.pointIndex = 0;
      break;
    case 1:  // its last target: eight done markers
      s.ninePointCollecting = 1;
      s.pointIndex = 8;
      break;
    case 2:  // the fine tune's first target
      s.fineTuneActive = 1;
      s.fineTuneIndex = 0;
      break;
    case 3:  // its last target: eleven done markers
      s.fineTuneActive = 1;
      s.fineTuneIndex = 11;
      break;
    case 4:  // the LED parameter setup: the lower-right corner arrow
      s.ledStep = 2;
      s.ledSpanCountRight = 1;
      break;
    default:  // nothing running: the background alone
      break;
  }
  return s;
}

void BM_PaintFullScreenView(benchmark::State& state) {
  const PaintState view = View(static_cast<int>(state.range(0)));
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
  // Painting needs the GUI module set up; no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
