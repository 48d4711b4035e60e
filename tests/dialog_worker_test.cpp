// The dialog worker: events from several threads applied by one owner. Run under
// ThreadSanitizer in CI (the "thread" sanitizer build) to show that no state is raced.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "app/dialog/control_ids.h"
#include "app/worker/dialog_worker.h"
#include "sim/virtual_panel.h"
#include "support/fake_host.h"
#include "support/fake_link.h"

namespace quorix {
namespace {

using test_support::FakeHost;
using test_support::FakeLink;
using test_support::LinkCall;

TEST(DialogWorker, FramesAndCommandsFromOtherThreadsAreAppliedByOneOwner) {
  FakeLink link;
  FakeHost host;
  DialogWorker worker(link, host);
  worker.Start();

  const PanelParameters panel;
  const Point touch{2400, 1400};
  const sim::TouchSpans spans = sim::SpansForTouches(std::span<const Point>(&touch, 1), panel);
  const sim::Report touched = sim::BuildShadowReport(spans.left, spans.right, panel);
  const sim::Report released = sim::BuildShadowReport(ShadowList{}, ShadowList{}, panel);

  constexpr int kReports = 3000;
  std::atomic<int> accepted{0};
  std::thread reader([&] {
    for (int k = 0; k < kReports; ++k) {
      const sim::Report& r = (k / 60) % 2 == 0 ? touched : released;
      if (worker.PostReport(r.data(), r.size())) {
        ++accepted;
      }
    }
  });
  const int commands[] = {IDC_CALIBRATE,    IDC_SET_SYSTEM,     IDC_NINE_POINT_STEP,
                          IDC_TOUCH_OUTPUT, IDC_FINE_TUNE,      IDC_SHORTCUT8,
                          IDC_DISPLAY_PARA, IDC_CLEAR_SHORTCUT, IDC_NINE_POINT_STEP,
                          IDC_OPEN_USB,     IDC_SHORTCUT4,      IDC_QUIT};
  std::thread gui([&] {
    for (int round = 0; round < 5; ++round) {
      for (int id : commands) {
        worker.PostCommand(id);
        (void)worker.Snapshot();
      }
      worker.PostDeviceChange(DeviceChangeEvent::Arrival, "hid-0");
    }
  });
  for (int k = 0; k < 200; ++k) {
    const PaintState s = worker.Snapshot();
    EXPECT_LE(static_cast<int>(s.ledStep), static_cast<int>(LedStep::Off));
  }
  reader.join();
  gui.join();
  worker.Close();

  const std::uint64_t posted =
      static_cast<std::uint64_t>(accepted.load()) + 5 * (std::size(commands) + 1) + 1;
  EXPECT_EQ(worker.EventsHandled(), posted);
  // The dialog's destruction switches the touch output back on last.
  const auto written = link.Written();
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back()[1], 0x01);
  EXPECT_EQ(written.back()[2], 0x01);
  EXPECT_GT(written.size(), 5u);
}

TEST(DialogWorker, AppliesEventsInTheOrderTheyWerePosted) {
  FakeLink link;
  FakeHost host;
  DialogWorker worker(link, host);
  worker.Start();
  worker.PostCommand(IDC_CALIBRATE);
  worker.PostCommand(IDC_SET_SYSTEM);  // starts the nine-point run
  worker.Close();
  const PaintState s = worker.Snapshot();
  EXPECT_EQ(s.ninePointCollecting, 1);
  EXPECT_EQ(s.pointIndex, 0);
  EXPECT_EQ(s.drawOffsetY, 0);  // full screen
}

TEST(DialogWorker, CallsBackOnlyWhenItPublishedANewPicture) {
  FakeLink link;
  FakeHost host;
  DialogWorker worker(link, host);
  std::atomic<int> published{0};
  worker.SetPublishedCallback([&] { ++published; });
  worker.Start();
  const sim::Report released =
      sim::BuildShadowReport(ShadowList{}, ShadowList{}, PanelParameters{});
  for (int k = 0; k < 50; ++k) {
    worker.PostReport(released.data(), released.size());  // nothing to see changes
  }
  worker.PostCommand(IDC_CALIBRATE);   // controls only: the same picture
  worker.PostCommand(IDC_SET_SYSTEM);  // the nine-point run's first target: a new one
  worker.Close();
  EXPECT_EQ(published.load(), 2);  // the initialisation's picture, then the run's
}

TEST(DialogWorker, PublishesTheLatestTouchesWithoutRepainting) {
  FakeLink link;
  FakeHost host;
  DialogWorker worker(link, host);
  std::atomic<int> published{0};
  worker.SetPublishedCallback([&] { ++published; });
  worker.Start();
  const PanelParameters panel;
  const Point touch{2400, 1400};
  const sim::TouchSpans spans = sim::SpansForTouches(std::span<const Point>(&touch, 1), panel);
  const sim::Report touched = sim::BuildShadowReport(spans.left, spans.right, panel);
  for (int k = 0; k < 3; ++k) {
    worker.PostReport(touched.data(), touched.size());
  }
  worker.Close();
  const TouchSample sample = worker.LatestTouches();
  EXPECT_EQ(sample.frame, 3u);
  EXPECT_EQ(sample.count, 1);
  EXPECT_NEAR(sample.points.x1, touch.x, 40);
  EXPECT_NEAR(sample.points.y1, touch.y, 40);
  EXPECT_EQ(published.load(), 1);  // the initialisation's picture only
}

// The fake host, except that the first pause holds the worker until the test lets it go.
class HoldingHost : public FakeHost {
 public:
  void Pause(int) override {
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_used) {
      return;
    }
    m_used = true;
    m_holding = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_holding; });
  }
  void WaitUntilHolding() {
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [this] { return m_holding; });
  }
  void Release() {
    {
      std::lock_guard<std::mutex> lock(m_lock);
      m_holding = false;
    }
    m_changed.notify_all();
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_used = false;
  bool m_holding = false;
};

TEST(DialogWorker, WhileTheDialogIsBusyAHidrawBufferOfReportsWaitsAndNoCommandIsDropped) {
  FakeLink link;
  HoldingHost host;
  DialogWorker worker(link, host);
  worker.Start();
  worker.PostCommand(IDC_CALIBRATE);
  worker.PostCommand(IDC_SET_SYSTEM);  // pauses before its first touch-output report
  host.WaitUntilHolding();

  const PanelParameters panel;
  const sim::Report frame = sim::BuildShadowReport(ShadowList{}, ShadowList{}, panel);
  constexpr int kReports = 200;
  int accepted = 0;
  for (int k = 0; k < kReports; ++k) {
    accepted += worker.PostReport(frame.data(), frame.size()) ? 1 : 0;
  }
  EXPECT_EQ(accepted, static_cast<int>(DialogWorker::REPORT_QUEUE_LIMIT));
  EXPECT_EQ(worker.ReportsDropped(), kReports - DialogWorker::REPORT_QUEUE_LIMIT);

  // Commands still find room beside the waiting reports; one more than that room waits for
  // the worker instead of being dropped.
  constexpr int kCommands = static_cast<int>(DialogWorker::COMMAND_QUEUE_LIMIT) + 1;
  for (int k = 0; k + 1 < kCommands; ++k) {
    worker.PostCommand(IDC_OPEN_USB);
  }
  std::thread gui([&] { worker.PostCommand(IDC_OPEN_USB); });
  host.Release();
  gui.join();
  worker.Close();

  // Calibrate, Set System, the waiting reports, the commands, the close.
  EXPECT_EQ(worker.EventsHandled(), 2 + DialogWorker::REPORT_QUEUE_LIMIT + kCommands + 1);
  EXPECT_EQ(link.Count(LinkCall::Kind::Open),
            std::size_t{2 + kCommands});  // the start's and Calibrate's opens come first
  EXPECT_EQ(worker.ReportsDropped(), kReports - DialogWorker::REPORT_QUEUE_LIMIT);
}

}  // namespace
}  // namespace quorix
