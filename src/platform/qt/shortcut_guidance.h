// The line the normal window shows during a shortcut run: which corner of which area comes next,
// and at the end whether the areas were stored.
#pragma once

#include <QString>

#include "app/quorix_dlg.h"

namespace quorix {

// Empty when no shortcut run collects corners and none has ended since the last start.
QString ShortcutGuidance(const PaintState& state, int language);

}  // namespace quorix
