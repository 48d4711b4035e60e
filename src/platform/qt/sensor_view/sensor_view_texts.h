// The sensor view's texts in the dialog's three languages. "%1", "%2", ... take arguments.
#pragma once

#include <QString>

#include "app/texts/texts.h"

namespace quorix {

enum class ViewText {
  Title,         // window title
  Button,        // the button of the main window and quorix-ctl's command
  RefusedBusy,   // opening refused while a procedure runs
  ShowProfiles,  // the mode switch
  ShowPanelSpans,
  Rebuild,
  PlayAgain,
  BuildingReferences,  // %1 frames still to come
  ProfilesRefused,
  PanelSpansMode,
  PanelGone,
  Waiting,
  NoCalibration,
  CalibrationHeading,
  Left,
  Right,
  Health,   // %1 side, %2 min, %3 mean, %4 max
  Darkest,  // %1 start, %2 end, %3 percent
  NoDarkRun,
  FrameRate,            // %1 frames per second
  Blocked,              // %1 side, %2 start, %3 end
  Touch,                // %1 id, %2 x, %3 y
  TouchOnScreen,        // %1 id, %2 x, %3 y (screen pixels)
  Recording,            // %1 file, %2 frame, %3 reads done, %4 reads in all
  RecordingUnreadable,  // %1 file
  RecordingMalformed,   // %1 line
};

QString ViewTextFor(ViewText id, Language language);

}  // namespace quorix
