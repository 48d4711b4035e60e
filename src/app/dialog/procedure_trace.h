// The optional observer of the procedures' state machines (procedure_states.h): every change of a
// procedure's state or step, with the event that caused it. The replay tool's `trace procedures`
// prints them.
#pragma once

#include <cstdint>
#include <string>

#include "app/dialog/procedure_states.h"

namespace quorix {

enum class TracedProcedure : std::uint8_t { NinePoint, FineTune, Shortcut, LedSetup };

// The dialog's entry points that change the procedures, as the event that reached them.
enum class DialogEvent : std::uint8_t {
  Command,        // OnCommand (command 1053 included)
  InputReport,    // OnInputReport
  DeviceArrival,  // OnDeviceChange: an arrival,
  DeviceRemoval,  // a removal (the panel's abandons whatever ran),
  DeviceChange,   // any other notification
  Cancel,         // CancelProcedure (quorix-ctl cancel)
  Close,          // OnDestroy
  Restore,        // Restore
};

// One procedure changed during one entry point: its state, or its step, or both.
struct ProcedureTransition {
  TracedProcedure procedure = TracedProcedure::NinePoint;
  const char* stateBefore = "";  // NameOf the state at the entry point's start
  const char* stateAfter = "";   // and at its end
  // The target (nine-point run, fine tune) or corner (shortcut run, LED setup) before and after;
  // -1 for none.
  std::int32_t stepBefore = -1;
  std::int32_t stepAfter = -1;
  DialogEvent event = DialogEvent::Command;
  int command = 0;  // the command's id, for DialogEvent::Command
};

// Names for transcripts: "nine-point", "fine-tune", "shortcut", "led-setup"; "command",
// "input report", "device arrival", "device removal", "device change", "cancel", "close",
// "restore".
const char* NameOf(TracedProcedure procedure);
const char* NameOf(DialogEvent event);

// One transition as a line (no newline): "nine-point Idle -> Collecting (target -1 -> 0) on
// command 1035".
std::string Describe(const ProcedureTransition& transition);

class IProcedureTrace {
 public:
  virtual ~IProcedureTrace() = default;
  // Called at the end of the entry point, once for each procedure whose state or step differs
  // from what it was at the start, in the order nine-point run, fine tune, shortcut run, LED
  // setup. A change undone within the same entry point is not seen.
  virtual void ProcedureChanged(const ProcedureTransition& transition) = 0;
};

}  // namespace quorix
