// A restore from a service record, sent by the dialog's own thread: the application hands it to
// the dialog worker, which owns the panel.
#include "app/dialog/dialog.h"

#include "device/output_report.h"
#include "device/panel_identity.h"
#include "records/stored_sets.h"

namespace quorix {

RestoreOutcome Dialog::Restore(const RestorePlan& plan, bool force) {
  const ProcedureMarks before = MarkProcedures();
  RestoreOutcome outcome = RestoreReports(plan, force);
  TraceTransitions(before, DialogEvent::Restore);
  return outcome;
}

RestoreOutcome Dialog::RestoreReports(const RestorePlan& plan, bool force) {
  RestoreOutcome outcome;
  outcome.planned = plan.reports.size();
  if (!g_deviceOpen) {
    outcome.refusal = "no panel is open";
    return outcome;
  }
  if (ProcedureRunning()) {
    outcome.refusal = "a procedure runs; cancel it or let it end first";
    return outcome;
  }
  std::string attachedSerial;
  for (const HidInterfaceInfo& info : m_link.Enumerate()) {
    if (SameInterfacePath(info.path, g_devicePath)) {
      attachedSerial = info.serial;
      break;
    }
  }
  if (std::string mismatch = PanelMismatch(plan, attachedSerial, force); !mismatch.empty()) {
    outcome.refusal = std::move(mismatch);
    return outcome;
  }
  // The panel takes values g_panel does not hold; its next report tells them.
  m_panelReported = false;
  outcome = SendRestoreReports(
      plan, m_link, [this](int ms) { m_host.Pause(ms); }, &m_sendLock);
  NoteRestoredSets(outcome);
  KeepRestoreRecord(plan, outcome);
  return outcome;
}

void Dialog::NoteRestoredSets(const RestoreOutcome& outcome) {
  std::vector<OutputBytes> accepted;
  bool quadrantSent = false;
  for (const SentReport& sent : outcome.sent) {
    const std::uint8_t type = sent.bytes[2];
    if (sent.bytes[1] != COMMAND_STORE ||
        (type != STORE_QUADRANTS_0_2 && type != STORE_QUADRANTS_1_2 && type != STORE_QUADRANT_3)) {
      continue;
    }
    quadrantSent = true;
    if (sent.accepted) {
      accepted.push_back(sent.bytes);
    }
  }
  if (!quadrantSent) {
    return;  // the panel's quadrant sets are as they were
  }
  // All three sets in the panel are the record's now; with only some, it holds a mixture.
  m_quadCoefStored = QuadrantSetsOfReports(accepted, m_storedQuadCoef);
}

}  // namespace quorix
