#include "sim/virtual_link.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "device/panel_identity.h"
#include "sim/panel_device.h"

namespace quorix::sim {
namespace {

using Clock = std::chrono::steady_clock;

// The first of the identifiers the program looks for.
constexpr std::uint16_t VENDOR_ID = DeviceIdentifiers{}.vendorIds[0];
constexpr std::uint16_t PRODUCT_ID = DeviceIdentifiers{}.productIds[0];
constexpr std::uint16_t VERSION_NUMBER = DeviceIdentifiers{}.versionNumbers[0];

// One shadow report every 5 ms; one frame of 66 profile reports every 10 ms.
constexpr std::chrono::milliseconds SHADOW_PERIOD{5};
constexpr std::chrono::milliseconds PROFILE_PERIOD{10};
// A panel's reports come one bus interval apart, so a reader that keeps up never has a whole
// frame waiting: a profile frame goes out in bursts of at most this many, spread over its period.
constexpr std::size_t BURST_REPORTS = 11;

}  // namespace

struct VirtualPanelLink::Impl {
  explicit Impl(const PanelConfig& config) : panel(config) {}

  // Guards every field below. Never held while the sink runs.
  std::mutex lock;
  // Wakes the stream thread: opened, closed, stopping.
  std::condition_variable wake;
  // Wakes a closer waiting for the frame in flight to reach the sink.
  std::condition_variable idle;
  bool open = false;
  PanelDevice panel;
  bool stopping = false;
  bool streaming = false;
  // True while the stream thread hands a frame to the sink.
  bool emitting = false;
  std::thread::id streamId;
  std::thread stream;

  // Marks the panel closed and waits until no frame is on its way to the sink, so that nothing
  // arrives after Close has returned. The stream thread itself (a sink that closes) does not wait.
  void CloseLocked(std::unique_lock<std::mutex>& held) {
    open = false;
    wake.notify_all();
    if (std::this_thread::get_id() != streamId) {
      idle.wait(held, [this] { return !emitting; });
    }
  }

  void Stream(const ReportSink& sink);
};

void VirtualPanelLink::Impl::Stream(const ReportSink& sink) {
  std::vector<Report> reports;
  reports.reserve(2 * REPORTS_PER_SIDE);

  std::unique_lock<std::mutex> held(lock);
  streamId = std::this_thread::get_id();
  Clock::time_point next = Clock::now();
  while (!stopping) {
    if (!open) {
      wake.wait(held, [this] { return stopping || open; });
      next = Clock::now();
      continue;
    }
    if (wake.wait_until(held, next, [this] { return stopping || !open; })) {
      continue;
    }
    panel.NextFrame(reports);
    const Clock::duration period =
        reports.size() > 1 ? Clock::duration(PROFILE_PERIOD) : Clock::duration(SHADOW_PERIOD);
    const std::size_t bursts = (reports.size() + BURST_REPORTS - 1) / BURST_REPORTS;
    for (std::size_t b = 0; b < bursts; ++b) {
      const auto burstsSoFar = static_cast<Clock::rep>(b);
      const auto allBursts = static_cast<Clock::rep>(bursts);
      if (b > 0 && wake.wait_until(held, next + period * burstsSoFar / allBursts,
                                   [this] { return stopping || !open; })) {
        break;  // closed within the frame: the rest of it is never sent
      }
      emitting = true;
      held.unlock();
      const std::size_t end = std::min(reports.size(), (b + 1) * BURST_REPORTS);
      for (std::size_t i = b * BURST_REPORTS; i < end; ++i) {
        sink(reports[i].data(), reports[i].size());
      }
      held.lock();
      emitting = false;
      idle.notify_all();
    }
    next += period;
    const Clock::time_point now = Clock::now();
    if (next < now) {
      // Fell behind (a slow sink): carry on from now rather than catching up in a burst.
      next = now;
    }
  }
}

VirtualPanelLink::VirtualPanelLink() : VirtualPanelLink(DemoPanelConfig()) {}

VirtualPanelLink::VirtualPanelLink(const PanelConfig& config)
    : m_impl(std::make_unique<Impl>(config)) {}

VirtualPanelLink::~VirtualPanelLink() {
  {
    std::lock_guard<std::mutex> held(m_impl->lock);
    m_impl->stopping = true;
  }
  m_impl->wake.notify_all();
  if (m_impl->stream.joinable()) {
    m_impl->stream.join();
  }
}

std::vector<HidInterfaceInfo> VirtualPanelLink::Enumerate() {
  return {HidInterfaceInfo{VENDOR_ID, PRODUCT_ID, VERSION_NUMBER, VIRTUAL_PANEL_PATH}};
}

bool VirtualPanelLink::Open(const std::string& path) {
  std::unique_lock<std::mutex> held(m_impl->lock);
  if (path != VIRTUAL_PANEL_PATH) {
    m_impl->CloseLocked(held);
    return false;
  }
  m_impl->open = true;
  held.unlock();
  m_impl->wake.notify_all();
  return true;
}

void VirtualPanelLink::Close() {
  std::unique_lock<std::mutex> held(m_impl->lock);
  m_impl->CloseLocked(held);
}

bool VirtualPanelLink::Write(const std::uint8_t* report, std::size_t length) {
  std::lock_guard<std::mutex> held(m_impl->lock);
  if (!m_impl->open || report == nullptr) {
    return false;
  }
  m_impl->panel.Receive(report, length);
  return true;
}

void VirtualPanelLink::StartReading(ReportSink sink) {
  std::lock_guard<std::mutex> held(m_impl->lock);
  if (m_impl->streaming) {
    return;
  }
  m_impl->streaming = true;
  m_impl->stream =
      std::thread([impl = m_impl.get(), sink = std::move(sink)] { impl->Stream(sink); });
}

void VirtualPanelLink::SetScreenTouch(bool down, int x, int y, int width, int height) {
  const PointD touch{static_cast<double>(x), static_cast<double>(y)};
  std::lock_guard<std::mutex> held(m_impl->lock);
  m_impl->panel.SetScreenTouches(std::span<const PointD>(&touch, down ? 1 : 0), width, height);
}

bool VirtualPanelLink::ReportedPoint(double x, double y, int width, int height, PointD& out) {
  std::lock_guard<std::mutex> held(m_impl->lock);
  const TouchOutput reported = m_impl->panel.Probe(x, y, width, height);
  if (reported.state != OutputState::Reported) {
    return false;
  }
  out = reported.screen;
  return true;
}

}  // namespace quorix::sim
