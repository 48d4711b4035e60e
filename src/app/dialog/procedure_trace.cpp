// The procedures' trace: their states and steps marked at an entry point's start and compared at
// its end, and the names a transcript shows.
#include "app/dialog/procedure_trace.h"

#include "app/dialog/dialog.h"

namespace quorix {

// Compares two snapshots of the procedures and hands the observer a transition for each one that
// differs. An entry point such as Restore takes MarkProcedures first, does its work, then passes
// the snapshot to TraceTransitions, which takes the second itself. The NameOf overloads turn the
// enumerators into string literals, so a transition can hold bare pointers that stay valid.
// Describe builds the printed line from those.
const char* NameOf(NinePointState state) {
  switch (state) {
    case NinePointState::Idle:
      return "Idle";
    case NinePointState::Collecting:
      return "Collecting";
    case NinePointState::Interrupted:
      return "Interrupted";
    case NinePointState::Finished:
      return "Finished";
  }
  // Reached only by a value outside the enumerators. With no default label, a compiler can warn
  // when a new enumerator has no case here.
  return "?";
}

const char* NameOf(FineTuneState state) {
  switch (state) {
    case FineTuneState::Idle:
      return "Idle";
    case FineTuneState::Collecting:
      return "Collecting";
    case FineTuneState::Finished:
      return "Finished";
  }
  return "?";
}

const char* NameOf(ShortcutState state) {
  switch (state) {
    case ShortcutState::Idle:
      return "Idle";
    case ShortcutState::Collecting:
      return "Collecting";
    case ShortcutState::Stopped:
      return "Stopped";
  }
  return "?";
}

const char* NameOf(LedStep step) {
  switch (step) {
    case LedStep::LeftTop:
      return "LeftTop";
    case LedStep::LeftBottom:
      return "LeftBottom";
    case LedStep::RightBottom:
      return "RightBottom";
    case LedStep::RightTop:
      return "RightTop";
    case LedStep::Off:
      return "Off";
  }
  return "?";
}

const char* NameOf(LedSetupState state) {
  switch (state) {
    case LedSetupState::Off:
      return "Off";
    case LedSetupState::BuildingReference:
      return "BuildingReference";
    case LedSetupState::Corners:
      return "Corners";
  }
  return "?";
}

const char* NameOf(TracedProcedure procedure) {
  switch (procedure) {
    case TracedProcedure::NinePoint:
      return "nine-point";
    case TracedProcedure::FineTune:
      return "fine-tune";
    case TracedProcedure::Shortcut:
      return "shortcut";
    case TracedProcedure::LedSetup:
      return "led-setup";
  }
  return "?";
}

const char* NameOf(DialogEvent event) {
  switch (event) {
    case DialogEvent::Command:
      return "command";
    case DialogEvent::InputReport:
      return "input report";
    case DialogEvent::DeviceArrival:
      return "device arrival";
    case DialogEvent::DeviceRemoval:
      return "device removal";
    case DialogEvent::DeviceChange:
      return "device change";
    case DialogEvent::Cancel:
      return "cancel";
    case DialogEvent::Close:
      return "close";
    case DialogEvent::Restore:
      return "restore";
  }
  return "?";
}

// The values are positional, a state and its step for each procedure, and must follow the field
// order of ProcedureMarks.
Dialog::ProcedureMarks Dialog::MarkProcedures() const {
  return {m_ninePoint.View().state, m_ninePoint.View().target, m_fineTune.View().state,
          m_fineTune.View().target, m_shortcut.View().state,   m_shortcut.View().corner,
          m_led.View().state,       m_led.View().step};
}

// A shortcut run going from corner 3 to 4 on a touch gives "shortcut Collecting -> Collecting
// (corner 3 -> 4) on input report".
std::string Describe(const ProcedureTransition& t) {
  const bool corners =
      t.procedure == TracedProcedure::Shortcut || t.procedure == TracedProcedure::LedSetup;
  std::string line = std::string(NameOf(t.procedure)) + ' ' + t.stateBefore + " -> " +
                     t.stateAfter + (corners ? " (corner " : " (target ") +
                     std::to_string(t.stepBefore) + " -> " + std::to_string(t.stepAfter) + ") on " +
                     NameOf(t.event);
  // Other events carry no meaningful id, so their lines end at the event's name.
  if (t.event == DialogEvent::Command) {
    line += ' ' + std::to_string(t.command);
  }
  return line;
}

void Dialog::TraceTransitions(const ProcedureMarks& before, DialogEvent event, int command) {
  // Without an observer the second snapshot is not taken; the caller has still made the first.
  if (m_procedureTrace == nullptr) {
    return;
  }
  const ProcedureMarks after = MarkProcedures();
  // One object serves all four reports: event and command are set once, and report overwrites
  // every other field before each call.
  ProcedureTransition t;
  t.event = event;
  t.command = command;
  auto report = [&](TracedProcedure procedure, auto stateBefore, auto stateAfter,
                    std::int32_t stepBefore, std::int32_t stepAfter) {
    // A step change alone is enough: target 3 to 4 within Collecting is reported, while an equal
    // state and step stay silent.
    if (stateBefore == stateAfter && stepBefore == stepAfter) {
      return;
    }
    t.procedure = procedure;
    t.stateBefore = NameOf(stateBefore);
    t.stateAfter = NameOf(stateAfter);
    t.stepBefore = stepBefore;
    t.stepAfter = stepAfter;
    m_procedureTrace->ProcedureChanged(t);
  };
  report(TracedProcedure::NinePoint, before.ninePoint, after.ninePoint, before.ninePointTarget,
         after.ninePointTarget);
  report(TracedProcedure::FineTune, before.fineTune, after.fineTune, before.fineTuneTarget,
         after.fineTuneTarget);
  report(TracedProcedure::Shortcut, before.shortcut, after.shortcut, before.shortcutCorner,
         after.shortcutCorner);
  // The LED setup's step is its corner: LeftTop 0 .. RightTop 3, Off -1.
  auto corner = [](LedStep step) {
    // Off is mapped by hand to match the -1 that means no step elsewhere; the corners use their
    // enumerator values, so reordering LedStep would change the traced numbers.
    return step == LedStep::Off ? -1 : static_cast<std::int32_t>(step);
  };
  report(TracedProcedure::LedSetup, before.led, after.led, corner(before.ledCorner),
         corner(after.ledCorner));
}

}  // namespace quorix
