// Drawing one picture of the sensor view at 1280 x 800: both profiles with their references,
// thresholds and spans, the map with its rays and touch, the calibration's placement and the
// figures. Goal: under 2 ms.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <array>
#include <span>
#include <vector>

#include "app/sensor_view/sensor_view_model.h"
#include "device/output_report.h"
#include "platform/qt/sensor_view/sensor_view_painter.h"
#include "sim/calibrated_output.h"
#include "sim/panel_device.h"

namespace quorix {
namespace {

// The demonstration's panel in its profile mode, with a finger after the references.
SensorViewPicture RealisticPicture() {
  sim::PanelDevice panel(sim::DemoPanelConfig());
  std::array<std::uint8_t, REPORT_SIZE> on{};
  on[1] = CMD_PARAMETER_MODE_ON.code;
  on[2] = CMD_PARAMETER_MODE_ON.type;
  panel.Receive(on.data(), on.size());
  SensorViewModel model;
  const QuadrantSets factory = sim::FactoryMappings();
  model.Reset(panel.Stored(), &factory);
  std::vector<sim::Report> frame;
  for (int k = 0; k < 8; ++k) {
    if (k == 6) {
      const sim::PointD finger{900.0, 500.0};
      panel.SetScreenTouches(std::span<const sim::PointD>(&finger, 1), 1920, 1080);
    }
    panel.NextFrame(frame);
    for (const sim::Report& r : frame) {
      model.Feed(r.data(), r.size());
    }
  }
  return model.Picture();
}

void BM_PaintSensorView1280x800(benchmark::State& state) {
  const SensorViewPicture picture = RealisticPicture();
  const QSize size(1280, 800);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  SensorViewPainter painter;
  SensorViewOverlay overlay;
  overlay.framesPerSecond = 100.0;
  for (auto _ : state) {
    QPainter onto(&image);
    painter.Paint(onto, size, picture, overlay);
    onto.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["touches"] = picture.touchCount;
}
BENCHMARK(BM_PaintSensorView1280x800)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorix
