// The texts of the panel's screen: the choice of the screen, identify by touch, and the screen
// that went away, in the dialog's three languages.
#pragma once

#include <QString>

#include "app/texts/texts.h"

namespace quorix {

enum class ScreenText {
  // The chooser's title and the line above its list.
  ChooserTitle,
  ChooserHint,
  // One screen of the list: %1 name, %2 model, %3 width, %4 height, %5 x, %6 y.
  ScreenRow,
  UseScreen,
  IdentifyByTouch,
  Cancel,
  // The prompt of identify by touch: %1 the screen's name.
  TouchThisScreen,
  IdentifyEsc,
  // The chosen screen was unplugged while a procedure ran.
  ScreenGone,
};

QString ScreenTextFor(ScreenText text, Language language);

}  // namespace quorix
