// A dialog wired to a fake link and a fake host that share one event log, with helpers that feed
// it the shadow reports of touches. The log pins what happens in which order: "send f0 00 ok",
// "pause 100", "message error Calibration failed", "caption 1011 TurnOn TP", "fullscreen",
// "normal", "hide 1007", "enable 1020", ...
#pragma once

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <string_view>

#include "app/dialog/dialog.h"
#include "app/dialog/dialog_test_peer.h"
#include "sim/virtual_panel.h"
#include "support/event_log.h"
#include "support/fake_host.h"
#include "support/fake_link.h"

namespace quorix::test_support {

// True when a recorded point `got` is where the panel was touched, give or take the sensors'
// resolution.
inline bool Near(Point got, Point touched) {
  return std::abs(got.x - touched.x) <= 20 && std::abs(got.y - touched.y) <= 20;
}

// The dialog after its initialisation, with the panel open and the log cleared.
class DialogHarness {
 public:
  DialogHarness() : link(log), host(log), dlg(link, host) {
    dlg.OnInitDialog();
    log.Clear();
  }

  // Entries of the log that begin with one of the prefixes, in order.
  Log Entries(std::initializer_list<std::string_view> prefixes) const {
    return log.Entries(prefixes);
  }
  // Sends, pauses, messages and window changes: what a procedure's end is made of.
  Log Outcome() const {
    return Entries({"send", "pause", "message", "fullscreen", "normal", "stored"});
  }

  // `frames` shadow reports in which the panel sees one touch at p (panel coordinates).
  void Hold(Point p, int frames) { Feed(std::span<const Point>(&p, 1), frames); }
  // `frames` shadow reports with two touches.
  void HoldPair(Point a, Point b, int frames) {
    const std::array<Point, 2> both{a, b};
    Feed(both, frames);
  }
  // `frames` shadow reports in which neither sensor sees anything.
  void Lift(int frames = 1) { Feed({}, frames); }
  // Holds p for the 51 frames that record it, then lifts.
  void Tap(Point p) {
    Hold(p, RECORD_HOLD_FRAMES + 1);
    Lift();
  }

  EventLog log;
  FakeLink link;
  FakeHost host;
  Dialog dlg;
  DialogState& st = DialogTestPeer::State(dlg);  // the dialog's state, for checks
  const PanelParameters panel{};

 private:
  void Feed(std::span<const Point> touches, int frames) {
    const sim::TouchSpans spans = sim::SpansForTouches(touches, panel);
    const sim::Report report = sim::BuildShadowReport(spans.left, spans.right, panel);
    for (int k = 0; k < frames; ++k) {
      dlg.OnInputReport(report.data(), report.size());
    }
  }
};

}  // namespace quorix::test_support
