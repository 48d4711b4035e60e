// The status line of the main window, which says what the program is connected to, in the
// dialog's three languages.
#pragma once

#include <QString>

#include "app/texts/texts.h"
#include "platform/watched_link.h"

namespace quorix {

// node: the panel's device node (for Open and OpenFailed).
QString ConnectionStatusText(LinkState state, const QString& node, Language language);
// What the status line says when a command needs the panel while it is not open.
QString PanelNeededText(Language language);
// Whether the panel is open in this state (its own, or the virtual panel).
bool PanelUsable(LinkState state);

}  // namespace quorix
