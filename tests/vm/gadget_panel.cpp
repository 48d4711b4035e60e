/*
 * Plays the panel's side of the USB link: one thread polls the vendor and touch nodes, writes
 * input reports to them and acts on the output reports it reads. Callers change the shared state
 * under m_lock; where the thread should react at once they wake it, through the eventfd while it
 * polls or through m_wake while it is idle. Plug opens both nodes and hands them to the thread,
 * and Unplug closes them once the thread has let go. Each round writes at most one report to each
 * node, so a report from Send can go out between two reports of a frame.
 */
#include "gadget_panel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <span>

#include "base/panel_parameters.h"
#include "device/output_report.h"
#include "sim/calibrated_output.h"
#include "sim/virtual_panel.h"

namespace quorix::vm {
namespace {

constexpr std::chrono::milliseconds SHADOW_PERIOD{5};
constexpr std::chrono::milliseconds PROFILE_PERIOD{10};
constexpr std::chrono::milliseconds TOUCH_PERIOD{5};
// How long the thread waits for the host to take a report before it looks around again.
constexpr int WRITE_WAIT_MS = 5;
// After a write the host side refused (not configured yet), the thread pauses this long.
constexpr std::chrono::milliseconds NOT_CONFIGURED_PAUSE{5};
// How long Plug waits for the device side's node to appear.
constexpr int NODE_WAIT_MS = 5000;

// The input report without its report ID byte, as the gadget sends it.
GadgetReport WithoutReportId(const sim::Report& report) {
  GadgetReport out{};
  std::copy(report.begin() + 1, report.end(), out.begin());
  return out;
}

}  // namespace

GadgetPanel::GadgetPanel(const GadgetIdentity& identity)
    : m_gadget(identity), m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  // Started in the body, when the members the thread uses are built; it idles until Plug sets
  // m_serving.
  m_thread = std::thread([this] { Serve(); });
}

// Unplug takes the nodes from the thread before it is told to end. m_stopping is set under the
// lock, so the thread cannot miss it between testing its condition and falling asleep. The eventfd
// is closed after the join because the thread polls it.
GadgetPanel::~GadgetPanel() {
  Unplug();
  {
    std::lock_guard<std::mutex> held(m_lock);
    m_stopping = true;
  }
  m_wake.notify_all();
  m_thread.join();
  if (m_wakeFd >= 0) {
    close(m_wakeFd);
  }
}

std::string GadgetPanel::Error() const {
  std::lock_guard<std::mutex> held(m_lock);
  return m_gadget.Error();
}

bool GadgetPanel::Plug() {
  std::unique_lock<std::mutex> held(m_lock);
  if (m_serving) {
    return true;
  }
  if (!m_gadget.Plug()) {
    return false;
  }
  const std::array<std::string, 2> nodes = {m_gadget.DeviceNode(), m_gadget.TouchNode()};
  std::array<int, 2> fds = {-1, -1};
  auto missing = [&fds] { return fds[0] < 0 || fds[1] < 0; };
  // At most 500 tries, 10 ms apart. A node opened in one round is kept while the other is still
  // missing.
  for (int waited = 0; missing() && waited < NODE_WAIT_MS; waited += 10) {
    for (std::size_t k = 0; k < fds.size(); ++k) {
      if (fds[k] < 0) {
        // Without O_NONBLOCK the read loop in ServeOnce would block once the queue is empty, and a
        // write could block with m_lock held.
        fds[k] = open(nodes[k].c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      }
    }
    if (missing()) {
      // The lock is released for the sleep, so getters and the like need not wait for the nodes.
      held.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      held.lock();
    }
  }
  if (missing()) {
    for (const int fd : fds) {
      if (fd >= 0) {
        close(fd);
      }
    }
    m_gadget.Unplug();
    return false;
  }
  m_fd = fds[0];
  m_touchFd = fds[1];
  m_serving = true;
  // Whatever was unsent at the last Unplug is dropped and both streams are due at once. m_memory,
  // m_stored, m_received and the finger are left alone, so a panel plugged in again still has its
  // stored mappings.
  m_frame.clear();
  m_frameNext = 0;
  m_frameDue = Clock::now();
  m_touchReporter = {};
  m_touchReport = {};
  m_touchDue = m_frameDue;
  held.unlock();
  m_wake.notify_all();
  return true;
}

bool GadgetPanel::Unplug() {
  std::unique_lock<std::mutex> held(m_lock);
  if (m_serving) {
    // The thread uses copies of the descriptors without the lock, so they may be closed only after
    // it has reported m_busy false. Clearing m_serving makes it stop, and the nudge ends its poll
    // early instead of after up to 100 ms.
    m_serving = false;
    Nudge();
    m_wake.wait(held, [this] { return !m_busy; });
    close(m_fd);
    close(m_touchFd);
    m_fd = -1;
    m_touchFd = -1;
  }
  return m_gadget.Unplug();
}

bool GadgetPanel::SetIdentity(const GadgetIdentity& identity) {
  std::lock_guard<std::mutex> held(m_lock);
  return m_gadget.SetIdentity(identity);
}

void GadgetPanel::SetStreaming(bool on) {
  std::lock_guard<std::mutex> held(m_lock);
  m_streaming = on;
  // A frame is due from now on, not from a time that passed while streaming was off. A frame
  // interrupted by switching off keeps its position, and its remaining reports go out first when
  // streaming resumes.
  m_frameDue = Clock::now();
  Nudge();
}

void GadgetPanel::Touch(Point point) {
  std::lock_guard<std::mutex> held(m_lock);
  // Moving a finger that is already down starts no new touch, but it must not clear the flag of
  // one whose first report is still to be written.
  m_touchBeginning = m_touchBeginning || !m_touch.has_value();
  m_touch = point;
}

void GadgetPanel::Lift() {
  std::lock_guard<std::mutex> held(m_lock);
  m_touch.reset();
  m_touchBeginning = false;
}

std::uint64_t GadgetPanel::TouchesBegun() const {
  std::lock_guard<std::mutex> held(m_lock);
  return m_touchesBegun;
}

Clock::time_point GadgetPanel::LastTouchBegunAt() const {
  std::lock_guard<std::mutex> held(m_lock);
  return m_lastTouchBegunAt;
}

bool GadgetPanel::Send(const GadgetReport& report, std::chrono::milliseconds timeout,
                       Clock::time_point* writtenAt) {
  // One deadline covers both waits: for the slot to become free and for the thread to write the
  // report.
  const Clock::time_point deadline = Clock::now() + timeout;
  std::unique_lock<std::mutex> held(m_lock);
  if (!m_wake.wait_until(held, deadline, [this] { return !m_outgoing.has_value(); })) {
    return false;
  }
  m_outgoing = report;
  // The slot is ours until it is written, so the next increment of m_sent belongs to this report:
  // with 7 written so far, it is out once m_sent reaches 8.
  const std::uint64_t ticket = m_sent + 1;
  Nudge();
  if (!m_wake.wait_until(held, deadline, [&] { return m_sent >= ticket; })) {
    m_outgoing.reset();  // writes happen under the lock, so it was not written
    return false;
  }
  if (writtenAt != nullptr) {
    *writtenAt = m_lastWrite;
  }
  return true;
}

std::string GadgetPanel::TouchNode() const {
  std::lock_guard<std::mutex> held(m_lock);
  return m_gadget.TouchNode();
}

std::vector<GadgetReport> GadgetPanel::Received() const {
  std::lock_guard<std::mutex> held(m_lock);
  return m_received;
}

std::vector<GadgetReport> GadgetPanel::Stored() const {
  std::lock_guard<std::mutex> held(m_lock);
  return m_stored;
}

bool GadgetPanel::TouchOutputOn() const {
  std::lock_guard<std::mutex> held(m_lock);
  return m_memory.touchOutputOn;
}

void GadgetPanel::Nudge() {
  const std::uint64_t one = 1;
  // Only fails when the counter would overflow, which a handful of nudges never reach.
  [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
}

void GadgetPanel::Serve() {
  std::unique_lock<std::mutex> held(m_lock);
  while (!m_stopping) {
    if (!m_serving) {
      // Tells a waiting Unplug that the descriptors are no longer in use.
      m_busy = false;
      m_wake.notify_all();
      m_wake.wait(held, [this] { return m_stopping || m_serving; });
      continue;
    }
    m_busy = true;
    ServeOnce(held);
  }
  m_busy = false;
  m_wake.notify_all();
}

// One round: prepares what is due under the lock, polls and reads without it, then takes the lock
// again to store and write. State tested before the poll may have changed by then and is tested
// again.
void GadgetPanel::ServeOnce(std::unique_lock<std::mutex>& held) {
  const Clock::time_point now = Clock::now();
  // A new frame is made only after the last report of the previous one, so a change of mode or
  // finger does not mix two frames.
  if (m_streaming && m_frameNext >= m_frame.size() && now >= m_frameDue) {
    NextFrame();
  }
  if (m_streaming && now >= m_touchDue) {
    NextTouchReport();
  }
  const bool frameWaiting = m_streaming && m_frameNext < m_frame.size();
  const bool wantToWrite = m_outgoing.has_value() || frameWaiting;
  int timeoutMs = WRITE_WAIT_MS;
  if (!wantToWrite) {
    // Rounded up, since a wait cut to 0 ms would spin until the due time: 3.2 ms left gives a 4 ms
    // wait.
    const auto untilDue =
        std::chrono::ceil<std::chrono::milliseconds>(std::min(m_frameDue, m_touchDue) - now)
            .count();
    timeoutMs = m_streaming ? static_cast<int>(std::clamp<long long>(untilDue, 1, 100)) : 100;
  }
  const int fd = m_fd;
  const int touchFd = m_touchFd;
  const bool touchWaiting = m_touchReport.length > 0;
  held.unlock();

  std::array<pollfd, 3> fds{};
  fds[0].fd = fd;
  fds[0].events = static_cast<short>(POLLIN | (wantToWrite ? POLLOUT : 0));
  fds[1].fd = m_wakeFd;
  fds[1].events = POLLIN;
  fds[2].fd = touchFd;
  fds[2].events = touchWaiting ? POLLOUT : 0;
  const int ready = poll(fds.data(), fds.size(), timeoutMs);
  if (ready > 0 && (fds[1].revents & POLLIN) != 0) {
    std::uint64_t count = 0;
    // Reading resets the eventfd's counter; otherwise the next polls would return at once.
    [[maybe_unused]] const ssize_t drained = read(m_wakeFd, &count, sizeof count);
  }
  std::vector<GadgetReport> arrived;
  if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
    GadgetReport report{};
    // One read returns one output report.
    while (read(fd, report.data(), report.size()) > 0) {
      arrived.push_back(report);
      // Cleared so that a shorter report does not carry the tail of the one before it.
      report.fill(0);
    }
  }

  held.lock();
  // Taken even if Unplug has begun meanwhile, because these reports have already left the node's
  // queue.
  for (const GadgetReport& report : arrived) {
    TakeOutputReport(report);
  }
  if (ready > 0 && (fds[2].revents & POLLOUT) != 0 && m_serving) {
    WriteTouchReport(touchFd);
  }
  if (ready <= 0 || (fds[0].revents & POLLOUT) == 0 || !m_serving) {
    return;
  }
  // Send's report goes first; a frame's reports go in order.
  const bool fromSend = m_outgoing.has_value();
  // During the poll Send may have timed out and withdrawn its report, or streaming may have been
  // switched off.
  if (!fromSend && !(m_streaming && m_frameNext < m_frame.size())) {
    return;
  }
  const GadgetReport& next = fromSend ? *m_outgoing : m_frame[m_frameNext];
  // A report that is not taken stays where it is and is tried again in a later round. The pause
  // after ESHUTDOWN keeps those retries from spinning, and it releases the lock.
  if (write(fd, next.data(), next.size()) == static_cast<ssize_t>(next.size())) {
    if (fromSend) {
      m_outgoing.reset();
      m_lastWrite = Clock::now();
      ++m_sent;
      m_wake.notify_all();
    } else {
      ++m_frameNext;
    }
  } else if (errno == ESHUTDOWN) {
    // The host has not configured the device yet (or no longer has it).
    m_wake.wait_for(held, NOT_CONFIGURED_PAUSE, [this] { return m_stopping || !m_serving; });
  }
}

void GadgetPanel::NextFrame() {
  static const PanelParameters panel;
  const std::size_t touches = m_touch.has_value() ? 1 : 0;
  const Point point = m_touch.value_or(Point{});
  const sim::TouchSpans spans =
      sim::SpansForTouches(std::span<const Point>(&point, touches), panel);
  m_frame.clear();
  m_frameNext = 0;
  if (m_memory.profileMode) {
    std::vector<sim::Report> reports;
    sim::BuildProfileReports(sim::MakeShadowedProfile(spans.left),
                             sim::MakeShadowedProfile(spans.right), reports);
    for (const sim::Report& report : reports) {
      m_frame.push_back(WithoutReportId(report));
    }
  } else {
    m_frame.push_back(WithoutReportId(sim::BuildShadowReport(spans.left, spans.right, panel)));
  }
  // Counting from the due time keeps the rate steady: a shadow frame due at 100 ms but made at 102
  // ms is followed by one due at 105 ms. Made at 130 ms, it is followed by one due at 130 ms.
  m_frameDue += m_memory.profileMode ? PROFILE_PERIOD : SHADOW_PERIOD;
  // Behind (the host stopped reading for a while): go on from now instead of catching up.
  m_frameDue = std::max(m_frameDue, Clock::now());
}

void GadgetPanel::NextTouchReport() {
  // The virtual panel sees the touch where it is: its stored mappings carry it to the output.
  std::array<sim::PointD, 1> output{};
  std::size_t touches = 0;
  if (m_touch.has_value()) {
    const sim::PointD q = sim::ApplyQuadrantMappings(
        m_memory.quad, {static_cast<double>(m_touch->x), static_cast<double>(m_touch->y)});
    // A mapping can yield an infinite or undefined position; the touch interface then sees no
    // finger.
    if (std::isfinite(q.x) && std::isfinite(q.y)) {
      output[touches++] = q;
    }
  }
  sim::TouchReport next;
  m_touchReporter.Next(m_memory, std::span<const sim::PointD>(output.data(), touches), next);
  // A newer report replaces one the host has not taken.
  if (next.length > 0) {
    m_touchReport = next;
    // Marks the report, not the touch: if it is replaced or refused, m_touchBeginning is still set
    // and the next report with the finger becomes the beginning one.
    m_touchReportBegins = m_touchBeginning && m_memory.touchOutputOn && touches > 0;
  }
  m_touchDue = std::max(m_touchDue + TOUCH_PERIOD, Clock::now());
}

void GadgetPanel::WriteTouchReport(int touchFd) {
  // A report refused (the host has not configured the device yet) is dropped, not retried: the
  // next one follows within a period.
  const Clock::time_point handedOver = Clock::now();
  const ssize_t written = write(touchFd, m_touchReport.bytes.data(), m_touchReport.length);
  if (written == static_cast<ssize_t>(m_touchReport.length) && m_touchReportBegins) {
    m_lastTouchBegunAt = handedOver;
    ++m_touchesBegun;
    m_touchBeginning = false;
  }
  m_touchReport.length = 0;
  m_touchReportBegins = false;
}

void GadgetPanel::TakeOutputReport(const GadgetReport& report) {
  m_received.push_back(report);
  sim::Report withId{};
  // PanelMemory is given the report with its ID byte in front, here 0, so the command code moves
  // from byte 0 to byte 1.
  std::copy(report.begin(), report.end(), withId.begin() + 1);
  m_memory.Receive(withId.data(), withId.size());
  const std::uint8_t type = report[1];
  if (report[0] == COMMAND_STORE) {
    // A repeated type overwrites its entry in place, which keeps the order of first arrival: after
    // types 0x05, 0x00, 0x01, a second 0x00 replaces the middle entry.
    auto same = std::find_if(m_stored.begin(), m_stored.end(),
                             [type](const GadgetReport& r) { return r[1] == type; });
    if (same != m_stored.end()) {
      *same = report;
    } else {
      m_stored.push_back(report);
    }
  }
}

}  // namespace quorix::vm
