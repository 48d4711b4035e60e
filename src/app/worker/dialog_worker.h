// The one thread that owns the dialog logic.
//
// The GUI thread and the panel's reader thread never touch Dialog: they post commands,
// reports and device notifications here, and the worker applies them one at a time. Procedure
// pauses and the message boxes that a procedure's end shows block only the worker, so the GUI
// thread never waits on the device or on a pause. The painter reads the latest PaintState,
// which the worker publishes after every event; when the picture changed, the worker says so
// through the publication callback, so the window needs no polling.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/dialog/dialog.h"
#include "app/sensor_view/sensor_view_session.h"
#include "app/worker/worker_job.h"

namespace quorix {

class DialogWorker {
 public:
  // Reports that may wait while the worker is held up by a pause or a message box: as many as
  // the kernel's hidraw buffer keeps for a reader, so that afterwards the dialog sees at most
  // that many stale frames. Later reports are dropped (as a full hidraw buffer drops them) and
  // counted.
  static constexpr std::size_t REPORT_QUEUE_LIMIT = 64;
  // Room for commands and notifications beyond the reports' share: at least this many may wait.
  // They are never dropped; one posted while the queue is full waits for the worker to take an
  // event.
  static constexpr std::size_t COMMAND_QUEUE_LIMIT = 64;

  DialogWorker(IHidLink& link, IDialogHost& host);
  ~DialogWorker();
  DialogWorker(const DialogWorker&) = delete;
  DialogWorker& operator=(const DialogWorker&) = delete;

  // Called on the worker thread after the initialisation and after every event that published a
  // new picture (one that differs from the last published one). Set before Start; it must not
  // block (a queued call to the GUI thread is the intended use).
  void SetPublishedCallback(std::function<void()> published);
  // Where the procedures' service records go (null: nowhere). Set before Start; the sink is
  // called on the worker thread.
  void SetRecordSink(IRecordSink* sink) { m_dlg.SetRecordSink(sink); }
  // The geometry file the LED setup reads (para1.txt of the current directory unless set). Set
  // before Start.
  void SetGeometryFile(std::string path) { m_dlg.SetGeometryFile(std::move(path)); }
  // The observer of the procedures' changes (null: none), called on the worker thread. Set before
  // Start.
  void SetProcedureTrace(IProcedureTrace* trace) { m_dlg.SetProcedureTrace(trace); }
  // Starts the worker, which first runs the dialog's initialisation.
  void Start();
  void PostCommand(int id);
  // Copies one read from the panel; returns false when it had to be dropped.
  bool PostReport(const std::uint8_t* data, std::size_t length);
  void PostDeviceChange(DeviceChangeEvent event, const std::string& path);
  // A request of the sensor view; its answer, and every later change of the view's state (a
  // procedure started, the panel gone or back), reach the sensor view callback.
  void PostSensorView(SensorViewRequest request);
  // Called on the worker thread; set before Start, and it must not block.
  void SetSensorViewCallback(std::function<void(const SensorViewNotice&)> notice);
  // A job (a restore from a service record, a cancel of quorix-ctl), run on the worker after
  // everything posted so far.
  void PostJob(std::shared_ptr<WorkerJob> job);
  // Runs the dialog's destruction after everything posted so far, then stops the worker.
  void Close();
  // The dialog's state as of the last event that the worker finished.
  PaintState Snapshot() const;
  // The touches of the latest frame the dialog handled (published with every event, without the
  // publication callback: a frame alone repaints nothing).
  TouchSample LatestTouches() const;
  // Number of events the worker has finished (for tests and diagnostics).
  std::uint64_t EventsHandled() const;
  // Number of reports dropped because REPORT_QUEUE_LIMIT reports were waiting.
  std::uint64_t ReportsDropped() const;

 private:
  enum class Kind : std::uint8_t { Command, Report, DeviceChange, SensorView, Job, Close };
  struct Event {
    Kind kind = Kind::Command;
    int id = 0;
    DeviceChangeEvent change = DeviceChangeEvent::Other;
    std::size_t length = 0;
    std::array<std::uint8_t, REPORT_SIZE> data{};
    std::string path;
  };

  bool Push(Kind kind, int id, const std::uint8_t* data, std::size_t length,
            DeviceChangeEvent change, const std::string* path, bool mayDrop);
  void Loop();
  // Publishes the dialog's picture; calls the callback when it changed or when `always` is set.
  void Publish(bool always);
  // Runs one event on the dialog; returns true when it was the dialog's destruction.
  bool Run(const Event& e);
  void TellSensorView(const SensorViewNotice& notice);

  Dialog m_dlg;
  SensorViewSession m_sensorView;
  std::function<void(const SensorViewNotice&)> m_sensorViewCallback;
  std::deque<std::shared_ptr<WorkerJob>> m_jobs;  // one for each Job event waiting
  mutable std::mutex m_lock;
  std::condition_variable m_wake;
  std::vector<Event> m_ring;
  std::size_t m_head = 0;   // next event to run
  std::size_t m_count = 0;  // events waiting
  std::size_t m_reportsWaiting = 0;
  std::uint64_t m_reportsDropped = 0;
  bool m_stopping = false;
  PaintState m_published;
  TouchSample m_touches;
  std::uint64_t m_handled = 0;
  std::function<void()> m_publishedCallback;
  Event m_current;
  std::thread m_thread;
};

}  // namespace quorix
