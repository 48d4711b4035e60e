// The words of a service record's PDF in the dialog's three languages.
#pragma once

#include <QString>

#include "app/texts/texts.h"

namespace quorix {

enum class RecordPdfText {
  DocumentTitle,  // %1: the record's time
  Heading,
  Time,        // %1: the time
  Host,        // %1: the host name
  Panel,       // %1: the panel
  Serial,      // %1: the serial
  Screen,      // %1: name, %2 x %3 size, at %4, %5, %6 scale
  SystemMode,  // %1: the mode
  Pass,
  Fail,
  NotVerified,
  Summary,     // %1 mean, %2 worst, %3 tolerance (px)
  Misclicks,   // %1: how many
  NotReached,  // %1: how many touches did not reach the screen
  DesktopMovesTouch,
  TouchPutOnScreen,  // %1: the screen
  ScaleBar,          // %1: how many times as long
  LegendDesktop,
  LegendPredicted,
  CrossColumn,
  TargetColumn,
  DesktopColumn,
  PredictedColumn,
  ErrorPxColumn,
  ErrorMmColumn,
  ScreenPxColumn,
  MeasuredColumn,
};

QString RecordPdfTextFor(RecordPdfText text, Language language);

}  // namespace quorix
