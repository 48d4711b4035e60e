// The line the normal window shows during a shortcut run: which corner of which area comes next,
// and at the end whether the areas were stored; and how an LED setup ended.
#pragma once

#include <QString>

#include "app/dialog/dialog.h"
#include "app/texts/texts.h"

namespace quorix {

// Empty when no shortcut run collects corners and none has ended since the last start.
QString ShortcutGuidance(const PaintState& state, Language language);

// What the status line says of the procedures: the shortcut run's line, else how the last LED
// setup ended; empty for nothing.
QString ProcedureStatusLine(const PaintState& state, Language language);

}  // namespace quorix
