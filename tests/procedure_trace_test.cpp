// The procedures' trace: one transition per procedure that an entry point changed, named by the
// event that reached the dialog, and none for an event that changed nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/dialog/control_ids.h"
#include "support/dialog_harness.h"

namespace quorix {
namespace {

using test_support::DialogHarness;

constexpr Point kTouch{2400, 1500};

class TransitionLog : public IProcedureTrace {
 public:
  void ProcedureChanged(const ProcedureTransition& t) override {
    std::string line = std::string(NameOf(t.procedure)) + ' ' + t.stateBefore + " -> " +
                       t.stateAfter + ' ' + std::to_string(t.stepBefore) + " -> " +
                       std::to_string(t.stepAfter) + " on " + NameOf(t.event);
    if (t.event == DialogEvent::Command) {
      line += ' ' + std::to_string(t.command);
    }
    lines.push_back(line);
  }
  std::vector<std::string> lines;
};

TEST(DialogProcedureTrace, SeesNothingWhenNoProcedureChanges) {
  DialogHarness h;
  TransitionLog trace;
  h.dlg.SetProcedureTrace(&trace);
  // Nothing runs: frames, the touch output switch, the parameter display, cancels and a panel
  // arriving at another interface leave every procedure where it is.
  h.Lift(3);
  h.Hold(kTouch, 60);
  h.dlg.OnCommand(IDC_TOUCH_OUTPUT);
  h.dlg.OnCommand(IDC_TOUCH_OUTPUT);
  h.dlg.OnCommand(IDC_DISPLAY_PARA);
  h.dlg.OnCommand(IDC_CANCEL_PROCEDURE);
  EXPECT_EQ(h.dlg.CancelProcedure(), RunningProcedure::None);
  h.dlg.OnDeviceChange(DeviceChangeEvent::Arrival, "hid-9");
  // A running fine tune whose finger has not held its target long enough.
  h.dlg.OnCommand(IDC_FINE_TUNE);
  trace.lines.clear();
  h.Hold(kTouch, 20);
  h.Lift(2);
  EXPECT_EQ(trace.lines, std::vector<std::string>{});
}

TEST(DialogProcedureTrace, TellsEachChangeOnceWithTheEventThatCausedIt) {
  struct Case {
    const char* what;
    std::function<void(DialogHarness&)> before;  // untraced
    std::function<void(DialogHarness&)> event;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {"a start",
       [](DialogHarness&) {},
       [](DialogHarness& h) { h.dlg.OnCommand(IDC_NINE_POINT_STEP); },
       {"nine-point Idle -> Collecting -1 -> 0 on command 1025"}},
      {"the lift after a recorded target",
       [](DialogHarness& h) {
         h.dlg.OnCommand(IDC_FINE_TUNE);
         h.Hold(kTouch, RECORD_HOLD_FRAMES + 1);
       },
       [](DialogHarness& h) { h.Lift(); },
       {"fine-tune Collecting -> Collecting 0 -> 1 on input report"}},
      {"Esc: the command, not the cancel it runs",
       [](DialogHarness& h) { h.dlg.OnCommand(IDC_FINE_TUNE); },
       [](DialogHarness& h) { h.dlg.OnCommand(IDC_CANCEL_PROCEDURE); },
       {"fine-tune Collecting -> Idle 0 -> -1 on command 1053"}},
      {"quorix-ctl cancel",
       [](DialogHarness& h) { h.dlg.OnCommand(IDC_SHORTCUT8); },
       [](DialogHarness& h) { h.dlg.CancelProcedure(); },
       {"shortcut Collecting -> Idle 0 -> -1 on cancel"}},
      {"the panel removed",
       [](DialogHarness& h) { h.dlg.OnCommand(IDC_NINE_POINT_STEP); },
       [](DialogHarness& h) { h.dlg.OnDeviceChange(DeviceChangeEvent::RemoveComplete, "hid-0"); },
       {"nine-point Collecting -> Idle 0 -> -1 on device removal"}},
      {"an LED setup on a nine-point run: both, in order",
       [](DialogHarness& h) { h.dlg.OnCommand(IDC_NINE_POINT_STEP); },
       [](DialogHarness& h) { h.dlg.OnCommand(IDC_AUTO_SET_PARA); },
       {"nine-point Collecting -> Interrupted 0 -> -1 on command 1008",
        "led-setup Off -> BuildingReference -1 -> 0 on command 1008"}},
  };
  for (const Case& c : cases) {
    DialogHarness h;
    TransitionLog trace;
    c.before(h);
    h.dlg.SetProcedureTrace(&trace);
    c.event(h);
    EXPECT_EQ(trace.lines, c.seen) << c.what;
  }
}

}  // namespace
}  // namespace quorix
