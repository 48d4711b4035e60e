// Shortcut-key areas: the corner run that teaches the panel two key regions, and their erasure.
//
// The eight-corner run (command 1026) records areas 1 and 2. The four-corner run (command 1028)
// records area 1 alone: it ends at its fourth corner and stores only area 1, leaving the panel's
// area 2 as it is. Both runs show their progress on button 1026.
#include <array>

#include "app/dialog/control_ids.h"
#include "app/dialog/dialog.h"
#include "app/texts/texts.h"
#include "screen/area_solve.h"

namespace quorix {
void Dialog::ShortcutStep8() {
  ShortcutStep(8);
}

void Dialog::ShortcutStep4() {
  ShortcutStep(4);
}

// The caption names the corner after the one now expected, counting from 1: the start text while
// the first corner is expected, then the step numbers, then the first-corner text for the last.
void Dialog::ShortcutStep(int corners) {
  // After a completed run (its last corner recorded) either command starts a new run of its own
  // kind, from the touch-output-off start, rather than going on from the earlier run's corners.
  const bool completed = m_shortcut.Completed();
  SelectProcedure(Procedure::Shortcut);
  m_shortcut.outcome = ShortcutOutcome::None;
  const std::int32_t i = completed ? -1 : m_shortcut.corner;
  if (i < -1 || (i > corners - 1 && i != 7)) {
    // The fifth to seventh corner of an eight-corner run for command 1028: that run goes on.
    return;
  }
  m_shortcut.corners = corners;
  const bool eight = corners == 8;
  if (i < 0 || i >= corners - 1) {
    StartRecord();  // the branch below that sends the start
  }
  if (i >= 0 && i <= corners - 3) {
    m_shortcut.corner = i + 1;
    m_host.SetCaption(IDC_SHORTCUT8,
                      FormatText(eight ? TextId::Shortcut8Step : TextId::Shortcut4Step, m_language,
                                 m_shortcut.corner + 2));
  } else if (i == corners - 2) {
    m_shortcut.corner = corners - 1;
    m_host.SetCaption(IDC_SHORTCUT8,
                      Text(eight ? TextId::Shortcut8First : TextId::Shortcut4First, m_language));
  } else if (SendCommand(CMD_TOUCH_OUTPUT_OFF)) {
    m_shortcut.corner = 0;
    m_host.SetCaption(IDC_SHORTCUT8,
                      Text(eight ? TextId::Shortcut8Second : TextId::Shortcut4Second, m_language));
    NoteTouchOutputOff();
  } else {
    m_host.Message(MessageIcon::None, Text(TextId::CommFail, m_language));
    // No corner is recorded until a start is accepted; the run keeps the corner it had.
    m_shortcut.state = m_shortcut.corner < 0 ? ShortcutState::Idle : ShortcutState::Stopped;
  }
  m_host.RequestRepaint();
}

void Dialog::CompleteShortcutRun() {
  const int areas = m_shortcut.corners == 4 ? 1 : 2;
  // A singular system leaves its set as it was; nothing is then sent.
  const bool solved = SolveShortcutAreas(m_shortcut.points, areas, m_areaCoef);
  m_shortcut.state = ShortcutState::Stopped;
  int stored = 0;
  if (solved) {
    stored = areas == 2 ? SendSequence({CMD_STORE_AREA_0, CMD_STORE_AREA_1})
                        : SendSequence({CMD_STORE_AREA_0});
    if (stored > 0) {
      m_host.Pause(100);
    }
  }
  m_shortcut.outcome = stored == areas ? ShortcutOutcome::Stored : ShortcutOutcome::Failed;
  RestoreTouchOutput();
  KeepRecord(RecordProcedure::ShortcutAreas);
}

void Dialog::OnClearShortcut() {
  if (!m_host.Question("", Text(TextId::ClearShortcutAsk, m_language))) {
    return;
  }
  StartRecord();
  for (CoefficientSet& set : m_areaCoef) {
    set.fill(ClearedCoefficient());
  }
  SendSequence({CMD_STORE_AREA_0, CMD_STORE_AREA_1});
  KeepRecord(RecordProcedure::ClearShortcut);
}

}  // namespace quorix
