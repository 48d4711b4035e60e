// Measures, inside the test VM, how reports travel from the panel to the dialog over the real
// USB path (gadget, dummy_hcd, usbhid, hidraw, hidapi, the dialog worker):
//   - latency: one report at a time, from the gadget's write until the dialog worker has
//     finished handling it (seen by polling DialogWorker::EventsHandled, so an upper bound);
//   - beside it, the kernel's own path for the same frame on the touch interface: from the write
//     of a touch report on the gadget until its event is read from the touch interface's evdev
//     device (hid-multitouch, evdev), one report at a time;
//   - loss: reports sent as fast as the gadget can, counted against those the dialog handled
//     and those the worker's queue dropped.
// Prints the figures; it checks nothing. Run it as root in the VM:
//   tests/vm/run_in_vm.sh build/tests/vm/quorix-vm-figures [LATENCY_REPORTS [BURST_REPORTS]]
#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "base/panel_parameters.h"
#include "gadget_panel.h"
#include "panel_app.h"
#include "sim/touch_interface.h"
#include "sim/virtual_panel.h"
#include "touch_evdev.h"

namespace {

using namespace quorix;
using namespace quorix::vm;
using namespace std::chrono_literals;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The value below which share (0 .. 1) of the sorted values lie.
double Percentile(const std::vector<double>& sorted, double share) {
  const auto k = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(k, sorted.size() - 1)];
}

// A shadow report of one finger in the middle of the panel, as the gadget sends it.
GadgetReport TouchedFrame() {
  const PanelParameters panel;
  const Point finger{2400, 1500};
  const sim::TouchSpans spans = sim::SpansForTouches(std::span<const Point>(&finger, 1), panel);
  const sim::Report report = sim::BuildShadowReport(spans.left, spans.right, panel);
  GadgetReport out{};
  std::copy(report.begin() + 1, report.end(), out.begin());
  return out;
}

// p50, p99, max and mean of the values, sorted in place, as a line of text.
std::string Summary(std::vector<double>& values) {
  std::sort(values.begin(), values.end());
  double sum = 0;
  for (double v : values) {
    sum += v;
  }
  char text[160];
  std::snprintf(text, sizeof text, "p50 %.2f ms, p99 %.2f ms, max %.2f ms, mean %.2f ms",
                Percentile(values, 0.5), Percentile(values, 0.99), values.back(),
                sum / static_cast<double>(values.size()));
  return text;
}

// The kernel's path: a touch report written on the gadget's touch interface until the frame's
// SYN_REPORT is read from the multi-touch evdev device. The finger moves by one unit each time,
// so that every report makes an event. Empty when the device or node cannot be opened.
std::vector<double> EvdevLatencies(const GadgetPanel& gadget, const std::string& touchHidraw,
                                   int reports) {
  std::vector<double> latencies;
  std::string node;
  for (const std::string& n : EvdevNodesOf(touchHidraw)) {
    if (EvdevDevice(n).MultiTouch()) {
      node = n;
    }
  }
  const int out = open(gadget.TouchNode().c_str(), O_WRONLY | O_CLOEXEC);
  const int in = node.empty() ? -1 : open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  for (int k = 0; k < reports && out >= 0 && in >= 0; ++k) {
    const sim::TouchContact contact{0, true, {960.0 + (k % 2), 540.0}};
    sim::TouchReport report;
    sim::EncodeTouchReport(1, std::span<const sim::TouchContact>(&contact, 1), report);
    if (write(out, report.bytes.data(), report.length) != static_cast<ssize_t>(report.length)) {
      break;
    }
    const Clock::time_point written = Clock::now();
    const Clock::time_point deadline = written + 2s;
    bool seen = false;
    while (!seen && Clock::now() < deadline) {
      pollfd readable{in, POLLIN, 0};
      poll(&readable, 1, 100);
      input_event ev{};
      while (!seen && read(in, &ev, sizeof ev) == static_cast<ssize_t>(sizeof ev)) {
        seen = ev.type == EV_SYN && ev.code == SYN_REPORT;
      }
    }
    if (seen) {
      latencies.push_back(Milliseconds(Clock::now() - written));
    }
  }
  if (out >= 0) {
    close(out);
  }
  if (in >= 0) {
    close(in);
  }
  return latencies;
}

// Waits until the worker has handled no new event for a while; returns its count then.
std::uint64_t SettledCount(DialogWorker& worker) {
  std::uint64_t last = worker.EventsHandled();
  for (;;) {
    std::this_thread::sleep_for(300ms);
    const std::uint64_t now = worker.EventsHandled();
    if (now == last) {
      return now;
    }
    last = now;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int latencyReports = argc > 1 ? std::atoi(argv[1]) : 3000;
  const int burstReports = argc > 2 ? std::atoi(argv[2]) : 3000;
  if (const std::string problem = GadgetSupportProblem(); !problem.empty()) {
    std::fprintf(stderr, "quorix-vm-figures: needs the test VM: %s\n", problem.c_str());
    return 1;
  }
  GadgetPanel gadget(GadgetIdentity{});
  gadget.SetStreaming(false);
  if (!gadget.Plug()) {
    std::fprintf(stderr, "quorix-vm-figures: %s\n", gadget.Error().c_str());
    return 1;
  }
  HidInterfaceInfo vendor;
  HidInterfaceInfo touch;
  if (!WaitForInterface(GadgetIdentity{}, vendor, &touch)) {
    std::fprintf(stderr, "quorix-vm-figures: the host does not list the panel's interfaces\n");
    return 1;
  }
  PanelApp app;
  const bool opened = WaitUntil([&] {
    const std::vector<LinkCall> calls = app.link().Calls();
    return std::any_of(calls.begin(), calls.end(), [&](const LinkCall& c) {
      return c.kind == LinkCall::Kind::Open && c.result && c.path == vendor.path;
    });
  });
  if (!opened || !app.host.Events().Has("disable 1009")) {
    std::fprintf(stderr, "quorix-vm-figures: the dialog did not open the panel\n");
    return 1;
  }
  DialogWorker& worker = app.worker();
  const GadgetReport frame = TouchedFrame();

  // Latency, one report at a time.
  std::vector<double> latencies;
  latencies.reserve(static_cast<std::size_t>(latencyReports));
  int unanswered = 0;
  for (int k = 0; k < latencyReports; ++k) {
    const std::uint64_t before = worker.EventsHandled();
    Clock::time_point written;
    if (!gadget.Send(frame, 2s, &written)) {
      std::fprintf(stderr, "quorix-vm-figures: the host took no report for 2 s\n");
      return 1;
    }
    const Clock::time_point deadline = written + 2s;
    while (worker.EventsHandled() == before && Clock::now() < deadline) {
      std::this_thread::yield();
    }
    const Clock::time_point seen = Clock::now();
    if (seen >= deadline) {
      ++unanswered;
      continue;
    }
    latencies.push_back(Milliseconds(seen - written));
  }
  if (!latencies.empty()) {
    std::printf(
        "latency, gadget write to dialog handled, %zu reports one at a time: %s; %d not handled "
        "within 2 s\n",
        latencies.size(), Summary(latencies).c_str(), unanswered);
  }
  std::vector<double> kernel = EvdevLatencies(gadget, touch.path, latencyReports);
  if (!kernel.empty()) {
    std::printf(
        "latency, gadget write to evdev event (touch interface), %zu reports one at a time: %s\n",
        kernel.size(), Summary(kernel).c_str());
  } else {
    std::printf("latency, gadget write to evdev event: no evdev device for %s\n",
                touch.path.c_str());
  }

  // Loss, as fast as the gadget can send.
  const std::uint64_t handledBefore = SettledCount(worker);
  const std::uint64_t droppedBefore = worker.ReportsDropped();
  const Clock::time_point start = Clock::now();
  int sent = 0;
  for (; sent < burstReports; ++sent) {
    if (!gadget.Send(frame, 2s)) {
      break;
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const std::uint64_t handled = SettledCount(worker) - handledBefore;
  const std::uint64_t dropped = worker.ReportsDropped() - droppedBefore;
  const long long lostBefore =
      static_cast<long long>(sent) - static_cast<long long>(handled + dropped);
  std::printf(
      "full speed: %d reports in %.2f s (%.0f per second): %llu handled by the dialog, %llu "
      "dropped by the worker's queue, %lld lost before it\n",
      sent, seconds, sent / seconds, static_cast<unsigned long long>(handled),
      static_cast<unsigned long long>(dropped), lostBefore);
  app.Stop();
  return 0;
}
