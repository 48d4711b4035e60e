// Texts of a restore started from the window's program (quorix --restore): the question before it
// and the box after it, in the dialog's three languages. The reasons a restore gives for a
// refusal stay as the record reader and the panel's link word them.
#pragma once

#include <QString>

#include "app/texts/texts.h"
#include "records/restore_plan.h"

namespace quorix {

enum class RestoreText {
  Question,  // %1 what is put back, %2 the record's time, %3 the panel, %4 the screen, %5 reports
  PanelSerial,
  Unknown,
  OneReportGoes,
  ReportsGo,
  // What is put back, one per RecordProcedure in its order, then the two with --before.
  NinePointWhat,
  FineTuneWhat,
  LedSetupWhat,
  ShortcutAreasWhat,
  ClearShortcutWhat,
  RestoreWhat,
  FineTuneBefore,
  LedSetupBefore,
  Restored,
  RestoredByRunningCopy,
  NotRestored,
  NotPrivate,
  NoAnswer,
};

QString RestoreTextFor(RestoreText text, Language language);

// The question asked before a restore: the record's date, panel and screen, and what is put back.
QString RestoreQuestionFor(const RestorePlan& plan, Language language);

}  // namespace quorix
