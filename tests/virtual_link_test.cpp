// The virtual panel as a device link: what it streams, when, and how it answers writes. The
// stream runs on its own thread; run under ThreadSanitizer in CI.
#include "sim/virtual_link.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>

#include "base/panel_parameters.h"
#include "base/report_format.h"
#include "base/sensor_frame.h"
#include "device/input_report.h"
#include "sim/panel_device.h"

namespace quorix::sim {
namespace {

constexpr auto DEADLINE = std::chrono::seconds(10);
// How long a closed link is watched for reports that should not come.
constexpr auto QUIET_WATCH = std::chrono::milliseconds(60);

// What the reader makes of the stream so far.
struct Decoded {
  int reads = 0;
  int completeReports = 0;
  int shadowReports = 0;
  int leftCompletions = 0;
  int rightCompletions = 0;
  ShadowList shadowLeft{};
  ShadowList shadowRight{};
  PanelParameters panel;
  SensorFrame frame;
};

// Decodes every read as the dialog does, on the stream's thread; the test waits on the result.
class Recorder {
 public:
  // A sink that takes `delay` over every read (set before the stream starts).
  explicit Recorder(std::chrono::microseconds delay = {}) : m_delay(delay) {}

  ReportSink Sink() {
    return [this](const std::uint8_t* data, std::size_t length) { Add(data, length); };
  }

  // Waits until done(decoded) holds; false when the deadline passed first.
  template <typename Predicate>
  bool WaitUntil(Predicate done) {
    std::unique_lock<std::mutex> held(m_lock);
    return m_changed.wait_for(held, DEADLINE, [&] { return done(m_decoded); });
  }

  int Reads() {
    std::lock_guard<std::mutex> held(m_lock);
    return m_decoded.reads;
  }

  // Restarts the counts (not the frame or the lists).
  void ResetCounts() {
    std::lock_guard<std::mutex> held(m_lock);
    m_decoded.reads = 0;
    m_decoded.completeReports = 0;
    m_decoded.shadowReports = 0;
    m_decoded.leftCompletions = 0;
    m_decoded.rightCompletions = 0;
  }

  Decoded Snapshot() {
    std::lock_guard<std::mutex> held(m_lock);
    return m_decoded;
  }

 private:
  void Add(const std::uint8_t* data, std::size_t length) {
    if (m_delay.count() > 0) {
      std::this_thread::sleep_for(m_delay);
    }
    {
      std::lock_guard<std::mutex> held(m_lock);
      Decoded& d = m_decoded;
      ++d.reads;
      d.completeReports += length == REPORT_SIZE ? 1 : 0;
      switch (AssembleInputReport(d.frame, data, length, d.shadowLeft, d.shadowRight, d.panel)) {
        case FrameEvent::LeftComplete:
          ++d.leftCompletions;
          break;
        case FrameEvent::RightComplete:
          ++d.rightCompletions;
          break;
        case FrameEvent::ShadowReport:
          ++d.shadowReports;
          break;
        case FrameEvent::None:
          break;
      }
    }
    m_changed.notify_all();
  }

  const std::chrono::microseconds m_delay;
  std::mutex m_lock;
  std::condition_variable m_changed;
  Decoded m_decoded;
};

bool Send(VirtualPanelLink& link, std::uint8_t code, std::uint8_t type) {
  std::array<std::uint8_t, REPORT_SIZE> report{};
  report[1] = code;
  report[2] = type;
  return link.Write(report.data(), report.size());
}

// A panel without sensor noise, so that every frame for the same touch is the same.
PanelConfig Noiseless() {
  PanelConfig config = DemoPanelConfig();
  config.optics.noise = 0.0;
  return config;
}

// What the same panel sends for a touch at (x, y): the shadow lists and profiles decoded.
struct Expected {
  ShadowList left{};
  ShadowList right{};
  SensorFrame frame;
};

Expected FrameOf(bool down, int x, int y, int width, int height, bool profiles) {
  PanelDevice twin(Noiseless());
  if (profiles) {
    const std::uint8_t begin[REPORT_SIZE] = {0, 0x02, 0x00};
    twin.Receive(begin, REPORT_SIZE);
  }
  const PointD touch{static_cast<double>(x), static_cast<double>(y)};
  twin.SetScreenTouches(std::span<const PointD>(&touch, down ? 1 : 0), width, height);
  std::vector<Report> reports;
  twin.NextFrame(reports);
  Expected e;
  PanelParameters panel;
  for (const Report& r : reports) {
    AssembleInputReport(e.frame, r.data(), r.size(), e.left, e.right, panel);
  }
  return e;
}

class VirtualLink : public ::testing::Test {
 protected:
  // Declared first, destroyed last: the link's stream calls into it until the link is gone.
  Recorder recorder;
  VirtualPanelLink link{Noiseless()};
};

TEST_F(VirtualLink, OffersOnePanelInterfaceThatAcceptsWritesOnlyWhileOpen) {
  const std::vector<HidInterfaceInfo> interfaces = link.Enumerate();
  ASSERT_EQ(interfaces.size(), 1u);
  EXPECT_EQ(interfaces[0].vendorId, 0x1737);
  EXPECT_EQ(interfaces[0].productId, 0x1129);
  EXPECT_EQ(interfaces[0].versionNumber, 0x0100);
  EXPECT_EQ(interfaces[0].path, VIRTUAL_PANEL_PATH);

  EXPECT_FALSE(Send(link, 0x01, 0x00)) << "never opened";
  EXPECT_FALSE(link.Open("/dev/hidraw0"));
  EXPECT_FALSE(Send(link, 0x01, 0x00)) << "open of another path failed";
  ASSERT_TRUE(link.Open(VIRTUAL_PANEL_PATH));
  EXPECT_TRUE(Send(link, 0x01, 0x00));
  EXPECT_TRUE(Send(link, 0xF0, 0x06));
  ASSERT_TRUE(link.Open(VIRTUAL_PANEL_PATH)) << "reopening while open";
  EXPECT_TRUE(Send(link, 0x01, 0x01));
  link.Close();
  EXPECT_FALSE(Send(link, 0x01, 0x01)) << "closed";
  link.Close();  // harmless when nothing is open
  ASSERT_TRUE(link.Open(VIRTUAL_PANEL_PATH));
  EXPECT_FALSE(link.Open("virtual:other")) << "a failed open leaves the panel closed";
  EXPECT_FALSE(Send(link, 0x01, 0x00));
}

TEST_F(VirtualLink, StreamsShadowReportsWithTheSpansOfTheScreenTouch) {
  link.StartReading(recorder.Sink());
  ASSERT_TRUE(link.Open(VIRTUAL_PANEL_PATH));

  struct Case {
    const char* name;
    int x, y, width, height;
  };
  const Case cases[] = {
      {"centre", 960, 540, 1920, 1080},
      {"top left corner", 0, 0, 1920, 1080},
      {"bottom right corner", 1919, 1079, 1920, 1080},
      {"another screen size", 100, 700, 1024, 768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Expected expected = FrameOf(true, c.x, c.y, c.width, c.height, false);
    ASSERT_NE(expected.left[0], 0);
    ASSERT_NE(expected.right[0], 0);
    link.SetScreenTouch(true, c.x, c.y, c.width, c.height);
    EXPECT_TRUE(recorder.WaitUntil([&](const Decoded& d) {
      return d.shadowLeft == expected.left && d.shadowRight == expected.right;
    }));
  }

  link.SetScreenTouch(false, 0, 0, 1920, 1080);
  EXPECT_TRUE(recorder.WaitUntil([](const Decoded& d) {
    return d.shadowLeft == ShadowList{} && d.shadowRight == ShadowList{};
  }));

  const Decoded d = recorder.Snapshot();
  EXPECT_EQ(d.completeReports, d.reads);
  EXPECT_EQ(d.shadowReports, d.reads) << "only shadow reports outside the parameter setting";
  const PanelConfig config = Noiseless();
  EXPECT_EQ(d.panel.L1, config.L1);
  EXPECT_EQ(d.panel.H1, config.H1);
  EXPECT_EQ(d.panel.Nled_L, config.storedNledL);
  EXPECT_EQ(d.panel.deviceWords, PanelParameters{}.deviceWords);
}

TEST_F(VirtualLink, StreamsNothingWhileClosed) {
  link.StartReading(recorder.Sink());
  std::this_thread::sleep_for(QUIET_WATCH);
  EXPECT_EQ(recorder.Reads(), 0) << "never opened";

  ASSERT_TRUE(link.Open(VIRTUAL_PANEL_PATH));
  ASSERT_TRUE(recorder.WaitUntil([](const Decoded& d) { return d.shadowReports >= 5; }));
  link.Close();
  const int atClose = recorder.Reads();
  std::this_thread::sleep_for(QUIET_WATCH);
  EXPECT_EQ(recorder.Reads(), atClose) << "nothing after Close has returned";

  ASSERT_TRUE(link.Open(VIRTUAL_PANEL_PATH));
  EXPECT_TRUE(recorder.WaitUntil([&](const Decoded& d) { return d.shadowReports >= atClose + 5; }));
}

TEST(VirtualLinkClose, WaitsForTheFrameOnItsWayToTheSink) {
  // A slow reader: a frame of 66 profile reports takes the stream a third of a second to hand
  // over, and Close comes in the middle of one.
  Recorder recorder(std::chrono::milliseconds(5));
  VirtualPanelLink link;
  link.StartReading(recorder.Sink());
  ASSERT_TRUE(link.Open(VIRTUAL_PANEL_PATH));
  ASSERT_TRUE(Send(link, 0x02, 0x00));
  ASSERT_TRUE(recorder.WaitUntil([](const Decoded& d) { return d.leftCompletions >= 1; }));
  // Some way into the next frame.
  ASSERT_TRUE(recorder.WaitUntil([](const Decoded& d) { return d.reads % 66 == 40; }));
  link.Close();
  const int atClose = recorder.Reads();
  std::this_thread::sleep_for(QUIET_WATCH);
  EXPECT_EQ(recorder.Reads(), atClose);
}

TEST_F(VirtualLink, ParameterSettingModeStreamsProfileFramesInstead) {
  const Expected profiles = FrameOf(true, 960, 540, 1920, 1080, true);
  const Expected spans = FrameOf(true, 960, 540, 1920, 1080, false);
  link.SetScreenTouch(true, 960, 540, 1920, 1080);
  link.StartReading(recorder.Sink());
  ASSERT_TRUE(link.Open(VIRTUAL_PANEL_PATH));
  ASSERT_TRUE(recorder.WaitUntil([](const Decoded& d) { return d.shadowReports >= 1; }));

  ASSERT_TRUE(Send(link, 0x02, 0x00));
  ASSERT_TRUE(recorder.WaitUntil(
      [](const Decoded& d) { return d.leftCompletions >= 1 && d.rightCompletions >= 1; }));
  // From the first profile frame on, the panel sends nothing else.
  recorder.ResetCounts();
  ASSERT_TRUE(recorder.WaitUntil(
      [](const Decoded& d) { return d.leftCompletions >= 3 && d.rightCompletions >= 3; }));
  Decoded d = recorder.Snapshot();
  EXPECT_EQ(d.shadowReports, 0);
  EXPECT_EQ(d.completeReports, d.reads);
  EXPECT_EQ(d.frame.profileLeft, profiles.frame.profileLeft);
  EXPECT_EQ(d.frame.profileRight, profiles.frame.profileRight);

  ASSERT_TRUE(Send(link, 0x02, 0x01));
  ASSERT_TRUE(recorder.WaitUntil([](const Decoded& d) { return d.shadowReports >= 1; }));
  recorder.ResetCounts();
  ASSERT_TRUE(recorder.WaitUntil([](const Decoded& d) { return d.shadowReports >= 5; }));
  d = recorder.Snapshot();
  EXPECT_EQ(d.leftCompletions, 0);
  EXPECT_EQ(d.rightCompletions, 0);
  EXPECT_EQ(d.shadowLeft, spans.left);
  EXPECT_EQ(d.shadowRight, spans.right);
}

TEST_F(VirtualLink, ThePanelKeepsItsModeAcrossClosing) {
  link.StartReading(recorder.Sink());
  ASSERT_TRUE(link.Open(VIRTUAL_PANEL_PATH));
  ASSERT_TRUE(Send(link, 0x02, 0x00));
  link.Close();
  ASSERT_TRUE(link.Open(VIRTUAL_PANEL_PATH));
  recorder.ResetCounts();
  ASSERT_TRUE(recorder.WaitUntil(
      [](const Decoded& d) { return d.leftCompletions >= 2 && d.rightCompletions >= 2; }));
  EXPECT_EQ(recorder.Snapshot().shadowReports, 0);
}

}  // namespace
}  // namespace quorix::sim
