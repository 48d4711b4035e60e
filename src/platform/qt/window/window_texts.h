// Texts of the main window's own (not the dialog's): its menu entries for the panel, what the
// status line says when Calibrate opened the panel again, the question before Esc ends the
// program, and the end of a check that a procedure took over, in the dialog's three languages.
#pragma once

#include <QString>

#include "app/texts/texts.h"

namespace quorix {

enum class WindowText {
  OpenUsbEntry,
  CloseUsbEntry,
  CalibrateOpenedPanel,
  EndQuestion,
  CheckAbandoned,
};

QString WindowTextFor(WindowText text, Language language);

}  // namespace quorix
