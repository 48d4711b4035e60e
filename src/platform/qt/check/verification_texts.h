// The texts of the verification display, in the dialog's three languages.
#pragma once

#include <QString>

#include "app/texts/texts.h"

namespace quorix {

enum class VerificationText {
  // %1: the cross to touch now, counting from 1; %2: how many crosses there are.
  Cross,
  // A touch too far from its cross was ignored.
  Misclick,
  Title,
  // %1: the cross; %2: its error in pixels.
  CrossErrorPx,
  // %1: the cross; %2: its error in pixels; %3: in millimetres.
  CrossErrorMm,
  // %1: mean; %2: worst; %3: the tolerance, all in pixels.
  Summary,
  Pass,
  Fail,
  // %1: how many touches were ignored.
  Misclicks,
  // %1: the cross whose touch the desktop put somewhere off this screen.
  CrossNotReached,
  // %1: how many touches the desktop put off this screen.
  NotReached,
  DesktopMovesTouch,
  StackChecking,
  StackNothingFound,
  StackNoPanel,
  // %1: how many settings were found; the findings follow on their own lines.
  StackFindings,
  Accept,
  CalibrateAgain,
  // The button that puts the desktop's touch on the check's screen, and what it says meanwhile.
  MapHere,
  Mapping,
  // %1: why not.
  MapFailed,
};

QString VerificationTextFor(VerificationText text, Language language);

}  // namespace quorix
