// Shortcut-key areas: the corner run that teaches the panel two key regions, and their erasure.
//
// The eight-corner run (command 1026) records areas 1 and 2. The four-corner run (command 1028)
// records area 1 alone: it ends at its fourth corner and stores only area 1, leaving the panel's
// area 2 as it is. Both runs show their progress on button 1026.
#include <array>
#include <string>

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

void Dialog::ShortcutStep(int corners) {
  SelectProcedure(Procedure::Shortcut);
  const ShortcutEffect effect = m_shortcut.Step(corners);
  if (effect.action == ShortcutAction::None) {
    return;
  }
  ApplyShortcutEffect(effect);
  m_host.RequestRepaint();
}

void Dialog::CompleteShortcutRun() {
  ApplyShortcutEffect(m_shortcut.Complete());
}

// The one place where the shortcut run's effects reach the host, the link and the records.
void Dialog::ApplyShortcutEffect(const ShortcutEffect& effect) {
  switch (effect.action) {
    case ShortcutAction::None:
      break;
    case ShortcutAction::SendStart:
      StartRecord();
      ApplyShortcutEffect(m_shortcut.StartAccepted(SendCommand(CMD_TOUCH_OUTPUT_OFF)));
      break;
    case ShortcutAction::Caption:
      m_host.SetCaption(IDC_SHORTCUT8, effect.number != 0
                                           ? FormatText(effect.text, m_language, effect.number)
                                           : std::string(Text(effect.text, m_language)));
      break;
    case ShortcutAction::Started:
      m_host.SetCaption(IDC_SHORTCUT8, Text(effect.text, m_language));
      NoteTouchOutputOff();
      break;
    case ShortcutAction::StartRefused:
      m_host.Message(MessageIcon::None, Text(TextId::CommFail, m_language));
      break;
    case ShortcutAction::StoreAreas: {
      // A singular system leaves its set as it was; nothing is then sent.
      int stored = 0;
      if (SolveShortcutAreas(m_shortcut.View().points, effect.areas, m_areaCoef)) {
        stored = effect.areas == 2 ? SendSequence({CMD_STORE_AREA_0, CMD_STORE_AREA_1})
                                   : SendSequence({CMD_STORE_AREA_0});
        if (stored > 0) {
          m_host.Pause(100);
        }
      }
      ApplyShortcutEffect(m_shortcut.StoreResult(stored == effect.areas));
      break;
    }
    case ShortcutAction::Ended:
      RestoreTouchOutput();
      KeepRecord(RecordProcedure::ShortcutAreas);
      break;
  }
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
