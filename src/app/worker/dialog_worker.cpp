/*
 * Runs the dialog on one thread, fed by a fixed ring of events that other threads fill. Push
 * copies an event into the ring under the lock; Loop takes the events out in order, lets Run hand
 * each to the dialog or the sensor view's session without holding the lock, and then publishes the
 * new state for readers on other threads. Reports may be dropped when too many wait, while other
 * events wait for room. Callbacks must be set before Start, since the worker reads them without
 * the lock.
 */
#include "app/worker/dialog_worker.h"

#include <algorithm>
#include <utility>

namespace quorix {

// The ring has room for both limits together, so a full share of reports still leaves
// COMMAND_QUEUE_LIMIT places for the other events. Reserving the paths up front keeps usual ones
// from allocating later.
DialogWorker::DialogWorker(IHidLink& link, IDialogHost& host)
    : m_dlg(link, host), m_sensorView(m_dlg), m_ring(REPORT_QUEUE_LIMIT + COMMAND_QUEUE_LIMIT) {
  for (Event& e : m_ring) {
    e.path.reserve(256);
  }
  m_current.path.reserve(256);
}

DialogWorker::~DialogWorker() {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // Set under the lock so that the worker cannot miss it between testing its wait condition and
    // falling asleep.
    m_stopping = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) {
    m_thread.join();
  }
}

void DialogWorker::SetPublishedCallback(std::function<void()> published) {
  m_publishedCallback = std::move(published);
}

void DialogWorker::Start() {
  m_thread = std::thread([this] {
    // Initialisation runs on the new thread as well, so that the dialog is used from there from
    // the start. The forced publish calls the callback even if the state equals the default one.
    m_dlg.OnInitDialog();
    Publish(true);
    Loop();
  });
}

bool DialogWorker::Push(Kind kind, int id, const std::uint8_t* data, std::size_t length,
                        DeviceChangeEvent change, const std::string* path, bool mayDrop) {
  {
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_stopping) {
      return false;
    }
    if (mayDrop && m_reportsWaiting >= REPORT_QUEUE_LIMIT) {
      ++m_reportsDropped;
      return false;
    }
    if (m_count == m_ring.size()) {
      // Only commands and notifications get here (reports never take more than their share):
      // they are never dropped, so wait for room (the worker is draining).
      m_wake.wait(lock, [this] { return m_count < m_ring.size() || m_stopping; });
      if (m_stopping) {
        return false;
      }
    }
    // The next free place, wrapped round the end: in a ring of 8 with head 6 and 3 waiting, it is
    // (6 + 3) % 8 = 1.
    Event& e = m_ring[(m_head + m_count) % m_ring.size()];
    e.kind = kind;
    e.id = id;
    e.change = change;
    e.length = std::min(length, e.data.size());
    if (data != nullptr && e.length > 0) {
      std::copy(data, data + e.length, e.data.begin());
    }
    if (path != nullptr) {
      e.path = *path;
    } else {
      e.path.clear();
    }
    ++m_count;
    if (kind == Kind::Report) {
      ++m_reportsWaiting;
    }
  }
  // The worker and any waiting senders share this one condition variable, so all are woken and
  // each tests its own condition.
  m_wake.notify_all();
  return true;
}

void DialogWorker::PostCommand(int id) {
  Push(Kind::Command, id, nullptr, 0, DeviceChangeEvent::Other, nullptr, false);
}

bool DialogWorker::PostReport(const std::uint8_t* data, std::size_t length) {
  // A read longer than a report is passed on as its length alone; the dialog drops it.
  return Push(Kind::Report, static_cast<int>(length > REPORT_SIZE ? 1 : 0), data, length,
              DeviceChangeEvent::Other, nullptr, true);
}

void DialogWorker::PostDeviceChange(DeviceChangeEvent event, const std::string& path) {
  Push(Kind::DeviceChange, 0, nullptr, 0, event, &path, false);
}

void DialogWorker::PostSensorView(SensorViewRequest request) {
  Push(Kind::SensorView, static_cast<int>(request), nullptr, 0, DeviceChangeEvent::Other, nullptr,
       false);
}

void DialogWorker::PostJob(std::shared_ptr<WorkerJob> job) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // The job is queued before its event, so the worker finds one in m_jobs when it handles that
    // event.
    m_jobs.push_back(std::move(job));
  }
  Push(Kind::Job, 0, nullptr, 0, DeviceChangeEvent::Other, nullptr, false);
}

void DialogWorker::SetSensorViewCallback(std::function<void(const SensorViewNotice&)> notice) {
  m_sensorViewCallback = std::move(notice);
}

void DialogWorker::TellSensorView(const SensorViewNotice& notice) {
  if (m_sensorViewCallback) {
    m_sensorViewCallback(notice);
  }
}

bool DialogWorker::Run(const Event& e) {
  // Taken before the event runs, because AfterEvent finds a panel that came or went by comparing
  // the two states.
  const bool wasOpen = m_dlg.DeviceOpen();
  SensorViewNotice notice;
  bool closing = false;
  switch (e.kind) {
    case Kind::Command:
      // The view ends and the panel is told to leave the profile mode before the procedure's own
      // command starts.
      if (m_sensorView.BeforeCommand(e.id, notice)) {
        TellSensorView(notice);
      }
      m_dlg.OnCommand(e.id);
      break;
    case Kind::Report:
      // id marks a read longer than a report: pass a length the dialog drops.
      m_dlg.OnInputReport(e.data.data(), e.id != 0 ? REPORT_SIZE + 1 : e.length);
      break;
    case Kind::DeviceChange:
      m_dlg.OnDeviceChange(e.change, e.path);
      break;
    case Kind::SensorView:
      TellSensorView(m_sensorView.Handle(static_cast<SensorViewRequest>(e.id)));
      break;
    case Kind::Job: {
      std::shared_ptr<WorkerJob> job;
      {
        std::lock_guard<std::mutex> lock(m_lock);
        job = std::move(m_jobs.front());
        m_jobs.pop_front();
      }
      // Runs without the lock, so other threads can go on posting and reading snapshots meanwhile.
      job->Run(m_dlg);
      break;
    }
    case Kind::Close:
      // Must come before OnDestroy: the session sends its leave command through the dialog.
      m_sensorView.BeforeDestroy();
      m_dlg.OnDestroy();
      closing = true;
      break;
  }
  if (!closing && m_sensorView.AfterEvent(wasOpen, notice)) {
    TellSensorView(notice);
  }
  return closing;
}

void DialogWorker::Close() {
  Push(Kind::Close, 0, nullptr, 0, DeviceChangeEvent::Other, nullptr, false);
  if (m_thread.joinable()) {
    m_thread.join();
  }
}

PaintState DialogWorker::Snapshot() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_published;
}

TouchSample DialogWorker::LatestTouches() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_touches;
}

std::uint64_t DialogWorker::EventsHandled() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_handled;
}

std::uint64_t DialogWorker::ReportsDropped() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_reportsDropped;
}

void DialogWorker::Publish(bool always) {
  const PaintState state = m_dlg.SnapshotForPaint();
  const TouchSample touches = m_dlg.LatestTouches();
  bool changed = always;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // New touches alone do not call the callback; a reader gets them by asking LatestTouches.
    m_touches = touches;
    if (state != m_published) {
      m_published = state;
      changed = true;
    }
  }
  // Called after the lock is released, so the callback may itself call Snapshot, which takes the
  // same mutex.
  if (changed && m_publishedCallback) {
    m_publishedCallback();
  }
}

void DialogWorker::Loop() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m_lock);
      m_wake.wait(lock, [this] { return m_count > 0 || m_stopping; });
      // Stopping alone does not end the loop while events wait: they are handled first, and it
      // returns once the ring is empty.
      if (m_count == 0) {
        return;
      }
      // The event is copied out because a sender may overwrite its slot as soon as the count drops
      // and the lock is released.
      Event& e = m_ring[m_head];
      m_current.kind = e.kind;
      m_current.id = e.id;
      m_current.change = e.change;
      m_current.length = e.length;
      m_current.data = e.data;
      m_current.path.assign(e.path);
      m_head = (m_head + 1) % m_ring.size();
      --m_count;
      if (e.kind == Kind::Report) {
        --m_reportsWaiting;
      }
    }
    // Wakes senders that wait for room in a full ring.
    m_wake.notify_all();

    const bool closing = Run(m_current);
    Publish(false);
    {
      std::lock_guard<std::mutex> lock(m_lock);
      // Counted after Publish, so whoever sees the new count also finds the event's state in
      // Snapshot.
      ++m_handled;
      if (closing) {
        // After Close nothing more is taken from the ring; later calls of Push return false, and
        // senders waiting for room are woken to do the same.
        m_stopping = true;
      }
    }
    if (closing) {
      m_wake.notify_all();
      return;
    }
  }
}

}  // namespace quorix
