// Identify by touch: how soon after the panel's touch the prompt's screen is picked. The virtual
// panel streams a frame every 5 ms; a finger goes down, and the time until TouchIdentifier says
// Picked is measured, with the number of touch frames the worker handled from the touch to the
// pick. Goal: the frame that carries the touch picks (frames_to_pick 1, latency under a frame).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "app/worker/dialog_worker.h"
#include "platform/qt/displays/touch_identifier.h"
#include "platform/qt/window/qt_dialog_host.h"
#include "sim/virtual_link.h"

namespace quorix {
namespace {

void RunUntil(const std::function<bool()>& done) {
  QElapsedTimer limit;
  limit.start();
  while (!done() && limit.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
}

void BM_IdentifyPicksTheTouchedScreen(benchmark::State& state) {
  auto panelLink = std::make_unique<sim::VirtualPanelLink>();
  sim::VirtualPanelLink& panel = *panelLink;
  QtDialogHost host(Language::English);
  host.AnswerAutomatically(true);
  DialogWorker worker(panel, host);
  worker.Start();
  panel.StartReading(
      [&worker](const std::uint8_t* data, std::size_t length) { worker.PostReport(data, length); });
  const QSize size = QGuiApplication::primaryScreen()->size();
  double frames = 0;
  double worstMs = 0;
  double late = 0;
  for (auto _ : state) {
    TouchIdentifier identifier(worker, nullptr, Language::English);
    bool picked = false;
    std::uint64_t latestAtPick = 0;
    QObject::connect(&identifier, &TouchIdentifier::Picked, [&] {
      picked = true;
      latestAtPick = worker.LatestTouches().frame;
    });
    identifier.Start();
    RunUntil([&] { return identifier.Prompt() != nullptr; });
    const std::uint64_t before = worker.LatestTouches().frame;
    QElapsedTimer clock;
    clock.start();
    panel.SetScreenTouch(true, size.width() / 2, size.height() / 2, size.width(), size.height());
    RunUntil([&] { return picked; });
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    state.SetIterationTime(ms / 1000);
    worstMs = std::max(worstMs, ms);
    frames += static_cast<double>(identifier.PickedFrame() - before);
    // Frames handled after the one that picked, by the time of the pick (0: picked within
    // the frame).
    late += static_cast<double>(latestAtPick - identifier.PickedFrame());
    panel.SetScreenTouch(false, 0, 0, 0, 0);
    RunUntil([&] { return worker.LatestTouches().count == 0; });
  }
  state.counters["frames_to_pick"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["frames_late"] = benchmark::Counter(late, benchmark::Counter::kAvgIterations);
  state.counters["worst_ms"] = worstMs;
  worker.Close();
  panelLink.reset();  // the stream stops before the worker goes
}
BENCHMARK(BM_IdentifyPicksTheTouchedScreen)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorix
