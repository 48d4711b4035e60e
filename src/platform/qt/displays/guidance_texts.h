// The guidance that the application shows beside the dialog's own texts, in the dialog's three
// languages.
#pragma once

#include <QString>

#include "app/texts/texts.h"

namespace quorix {

enum class GuidanceText {
  // %1: the target to touch now, counting from 1; %2: how many targets the run has.
  Target,
  // %1: the corner's name (one of the four below); %2: the corner, counting from 1.
  LedCorner,
  UpperLeft,
  LowerLeft,
  LowerRight,
  UpperRight,
  // The system choice: which mode gives what on Linux.
  SystemChoice,
  // A shortcut run: %1 the area (1 or 2); %2 the corner's name (one of the four above); %3 the
  // corner, counting from 1; %4 how many corners the run has.
  ShortcutCorner,
  ShortcutStored,
  ShortcutFailed,
  // How an LED setup ended.
  LedStored,
  LedRefused,
  LedFailed,
};

QString GuidanceTextFor(GuidanceText text, Language language);

}  // namespace quorix
