#include "sim/virtual_link.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <span>
#include <thread>

#include "base/panel_parameters.h"
#include "sim/virtual_panel.h"

namespace quorix::sim {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint16_t VENDOR_ID = 0x1737;
constexpr std::uint16_t PRODUCT_ID = 0x1129;
constexpr std::uint16_t VERSION_NUMBER = 0x0100;

// One shadow report every 5 ms; one frame of 66 profile reports every 10 ms.
constexpr std::chrono::milliseconds SHADOW_PERIOD{5};
constexpr std::chrono::milliseconds PROFILE_PERIOD{10};

// The automatic parameter setting command and its two sub-types.
constexpr std::uint8_t PARAMETER_MODE_CODE = 0x02;
constexpr std::uint8_t PARAMETER_MODE_BEGIN = 0x00;
constexpr std::uint8_t PARAMETER_MODE_END = 0x01;

// Where the panel sees a point of the screen: the screen covers panel x 260 .. 4550 and
// y 240 .. 2620, with a slight shear that a calibration corrects.
constexpr std::int64_t PANEL_LEFT = 260;
constexpr std::int64_t PANEL_TOP = 240;
constexpr std::int64_t PANEL_WIDTH = 4290;
constexpr std::int64_t PANEL_HEIGHT = 2380;
constexpr std::int64_t SHEAR_DIVISOR = 40;

std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

Point PanelPointOfScreen(int x, int y, int width, int height) {
  const std::int64_t px = PANEL_LEFT + std::int64_t{x} * PANEL_WIDTH / width + y / SHEAR_DIVISOR;
  const std::int64_t py = PANEL_TOP + std::int64_t{y} * PANEL_HEIGHT / height;
  return Point{ClampToInt32(px), ClampToInt32(py)};
}

}  // namespace

struct VirtualPanelLink::Impl {
  // Guards every field below. Never held while the sink runs.
  std::mutex lock;
  // Wakes the stream thread: opened, closed, stopping.
  std::condition_variable wake;
  // Wakes a closer waiting for the frame in flight to reach the sink.
  std::condition_variable idle;
  bool open = false;
  bool profileMode = false;
  bool touchDown = false;
  Point touch;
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
  const PanelParameters panel;
  std::vector<Report> profileReports;
  profileReports.reserve(2 * REPORTS_PER_SIDE);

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
    const bool profile = profileMode;
    const std::size_t touches = touchDown ? 1 : 0;
    const Point point = touch;
    emitting = true;
    held.unlock();

    const TouchSpans spans = SpansForTouches(std::span<const Point>(&point, touches), panel);
    if (profile) {
      BuildProfileReports(MakeShadowedProfile(spans.left), MakeShadowedProfile(spans.right),
                          profileReports);
      for (const Report& report : profileReports) {
        sink(report.data(), report.size());
      }
    } else {
      const Report report = BuildShadowReport(spans.left, spans.right, panel);
      sink(report.data(), report.size());
    }

    held.lock();
    emitting = false;
    idle.notify_all();
    next += profile ? PROFILE_PERIOD : SHADOW_PERIOD;
    const Clock::time_point now = Clock::now();
    if (next < now) {
      // Fell behind (a slow sink): carry on from now rather than catching up in a burst.
      next = now;
    }
  }
}

VirtualPanelLink::VirtualPanelLink() : m_impl(std::make_unique<Impl>()) {}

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
  if (length >= 3 && report[1] == PARAMETER_MODE_CODE) {
    if (report[2] == PARAMETER_MODE_BEGIN) {
      m_impl->profileMode = true;
    } else if (report[2] == PARAMETER_MODE_END) {
      m_impl->profileMode = false;
    }
  }
  return true;
}

void VirtualPanelLink::StartStreaming(ReportSink sink) {
  std::lock_guard<std::mutex> held(m_impl->lock);
  if (m_impl->streaming) {
    return;
  }
  m_impl->streaming = true;
  m_impl->stream =
      std::thread([impl = m_impl.get(), sink = std::move(sink)] { impl->Stream(sink); });
}

void VirtualPanelLink::SetScreenTouch(bool down, int x, int y, int width, int height) {
  const bool seen = down && width > 0 && height > 0;
  const Point point = seen ? PanelPointOfScreen(x, y, width, height) : Point{};
  std::lock_guard<std::mutex> held(m_impl->lock);
  m_impl->touchDown = seen;
  m_impl->touch = point;
}

}  // namespace quorix::sim
