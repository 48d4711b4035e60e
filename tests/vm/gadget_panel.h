// The panel's firmware behind a composite USB HID gadget. Its thread streams on the vendor
// interface the input reports that the virtual panel makes for the current touch -- a shadow
// report every 5 ms, or the 66 profile reports of a frame every 10 ms while the panel is in its
// parameter-setting mode -- and on the touch interface, every 5 ms, the report of where the
// quadrant mappings stored in the panel put the touch (sim/touch_interface.h: a digitizer in
// system mode 1, a pointer in mode 0, no touch while the touch output is off; a report the host has
// not taken yet gives way to a newer one). It acts on the output reports the host writes: touch
// output off (0x01, 0x00) and on (0x01, 0x01), the parameter-setting mode (0x02, 0x00) /
// (0x02, 0x01), and store commands (0xF0, type), which it keeps. Every output report is also
// recorded as received.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/touch_points.h"
#include "sim/panel_memory.h"
#include "sim/touch_interface.h"
#include "usb_gadget.h"

namespace quorix::vm {

using GadgetReport = std::array<std::uint8_t, GADGET_REPORT_LENGTH>;
using Clock = std::chrono::steady_clock;

class GadgetPanel {
 public:
  explicit GadgetPanel(const GadgetIdentity& identity);
  ~GadgetPanel();  // stops the firmware and removes the gadget
  GadgetPanel(const GadgetPanel&) = delete;
  GadgetPanel& operator=(const GadgetPanel&) = delete;

  // The first thing that went wrong with the gadget, or empty.
  std::string Error() const;
  // Plugs the gadget in and serves its node; false (see Error) when that failed.
  bool Plug();
  // Stops serving the node and pulls the gadget out.
  bool Unplug();
  // Changes the identifiers; only while unplugged.
  bool SetIdentity(const GadgetIdentity& identity);

  // Whether frames and touch reports are streamed (the default). Reports given to Send go out
  // either way.
  void SetStreaming(bool on);
  // Where the panel sees a finger (panel coordinates), or no finger.
  void Touch(Point point);
  void Lift();
  // How many touches the touch interface has begun: a touch counts once the first report that
  // carries it after Touch put a finger down (none was down before) has been written.
  std::uint64_t TouchesBegun() const;
  // When the report that began the last of them was handed to the touch interface's node (just
  // before its write).
  Clock::time_point LastTouchBegunAt() const;
  // Writes one input report ahead of the stream. Returns false when the host side did not take
  // it within the timeout (unplugged, or nobody reading). *writtenAt receives the time of the
  // write.
  bool Send(const GadgetReport& report, std::chrono::milliseconds timeout,
            Clock::time_point* writtenAt = nullptr);

  // The device side's node of the touch interface (/dev/hidgN), for writing touch reports
  // directly while streaming is off.
  std::string TouchNode() const;

  // Every output report received so far, in order.
  std::vector<GadgetReport> Received() const;
  // The stored report of each store type received, in the order the types first arrived.
  std::vector<GadgetReport> Stored() const;
  bool TouchOutputOn() const;

 private:
  void Serve();
  void ServeOnce(std::unique_lock<std::mutex>& held);
  void TakeOutputReport(const GadgetReport& report);
  void NextFrame();
  void NextTouchReport();
  // Writes the waiting touch report once the node is writable.
  void WriteTouchReport(int touchFd);
  // Wakes the thread from its wait on the node.
  void Nudge();

  UsbHidGadget m_gadget;
  const int m_wakeFd;
  mutable std::mutex m_lock;
  std::condition_variable m_wake;
  // Guarded by m_lock.
  int m_fd = -1;
  int m_touchFd = -1;
  bool m_serving = false;  // the thread may use m_fd
  bool m_busy = false;     // the thread is using m_fd without the lock
  bool m_stopping = false;
  bool m_streaming = true;
  // What the panel keeps of the output reports: touch output, modes, stored mappings.
  sim::PanelMemory m_memory;
  std::optional<Point> m_touch;
  std::optional<GadgetReport> m_outgoing;  // a report from Send, not yet written
  std::uint64_t m_sent = 0;                // reports given to Send that were written
  Clock::time_point m_lastWrite;
  std::vector<GadgetReport> m_received;
  std::vector<GadgetReport> m_stored;
  // The frame being sent, owned by the thread.
  std::vector<GadgetReport> m_frame;
  std::size_t m_frameNext = 0;
  Clock::time_point m_frameDue;
  // The touch interface, owned by the thread: its next report (length 0: none) and when.
  sim::TouchReporter m_touchReporter;
  sim::TouchReport m_touchReport;
  Clock::time_point m_touchDue;
  // A finger was put down and no report carrying it has been written yet; the waiting report
  // carries it.
  bool m_touchBeginning = false;
  bool m_touchReportBegins = false;
  std::uint64_t m_touchesBegun = 0;
  Clock::time_point m_lastTouchBegunAt;
  std::thread m_thread;
};

}  // namespace quorix::vm
