// The reader's path while the sensor view is open: each read from the panel goes to the dialog
// worker and through the view's tap (its own reader, references, shadows, tracker and health
// figures). Per read, and at the panel's fastest stream of 8,000 reads per second for a second,
// with the dialog worker running: no read may be dropped.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "app/sensor_view/sensor_view_tap.h"
#include "app/worker/dialog_worker.h"
#include "device/output_report.h"
#include "sim/panel_device.h"
#include "support/fake_host.h"
#include "support/fake_link.h"

namespace quorix {
namespace {

// The demonstration's panel in its profile mode: five untouched frames, then a finger.
std::vector<sim::Report> ProfileStream(int touchedFrames) {
  sim::PanelDevice panel(sim::DemoPanelConfig());
  std::array<std::uint8_t, REPORT_SIZE> on{};
  on[1] = CMD_PARAMETER_MODE_ON.code;
  on[2] = CMD_PARAMETER_MODE_ON.type;
  panel.Receive(on.data(), on.size());
  std::vector<sim::Report> stream;
  std::vector<sim::Report> frame;
  for (int k = 0; k < 5 + touchedFrames; ++k) {
    if (k == 5) {
      const sim::PointD finger{900.0, 500.0};
      panel.SetScreenTouches(std::span<const sim::PointD>(&finger, 1), 1920, 1080);
    }
    panel.NextFrame(frame);
    stream.insert(stream.end(), frame.begin(), frame.end());
  }
  return stream;
}

void BM_SensorViewTapPerRead(benchmark::State& state) {
  const std::vector<sim::Report> stream = ProfileStream(20);
  SensorViewTap tap;
  tap.Open(PanelParameters{}, nullptr);
  std::size_t k = 0;
  for (auto _ : state) {
    const sim::Report& r = stream[k];
    tap.Feed(r.data(), r.size());
    k = k + 1 == stream.size() ? 5 * 66 : k + 1;  // the references are built once
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SensorViewTapPerRead);

// 8,000 reads in one second, in steps of eight per millisecond, to the worker and the tap, as
// the link's reader hands them on.
void BM_ReaderAt8000ReadsPerSecondWithTheViewOpen(benchmark::State& state) {
  const std::vector<sim::Report> stream = ProfileStream(150);
  constexpr int kReads = 8000;
  for (auto _ : state) {
    test_support::FakeLink link;
    test_support::FakeHost host;
    DialogWorker worker(link, host);
    SensorViewTap tap;
    worker.Start();
    worker.PostSensorView(SensorViewRequest::OpenProfiles);
    tap.Open(PanelParameters{}, nullptr);
    int dropped = 0;
    double slowestUs = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < kReads; ++k) {
      if (k % 8 == 0) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(k / 8));
      }
      const sim::Report& r = stream[static_cast<std::size_t>(k) % stream.size()];
      const auto before = std::chrono::steady_clock::now();
      if (!worker.PostReport(r.data(), r.size())) {
        ++dropped;
      }
      tap.Feed(r.data(), r.size());
      const double us =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before)
              .count();
      slowestUs = std::max(slowestUs, us);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    worker.Close();
    state.SetIterationTime(seconds);
    state.counters["dropped"] = dropped;
    state.counters["slowest_read_us"] = slowestUs;
    state.counters["reads_per_s"] = kReads / seconds;
  }
}
BENCHMARK(BM_ReaderAt8000ReadsPerSecondWithTheViewOpen)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorix
