// What the application object is told before any window exists: its name and icon, the desktop
// entry it belongs to, and Qt's own translations for the standard buttons of its boxes.
#pragma once

#include <QTranslator>
#include <memory>

#include "app/texts/texts.h"

namespace quorix {

// The id of the desktop entry, the AppStream metadata and the icon.
inline constexpr const char* APP_ID = "org.quorix.Quorix";

// Names the application and sets its icon. No application display name is set: Qt would append
// it to every window title, and the titles are shown exactly as the dialog sets them.
void SetUpApplication();

// Installs Qt's translation of its own texts (the Yes / No / OK buttons of message boxes) for the
// dialog's language (1 Simplified, 2 Traditional Chinese); English needs none. Returns the
// installed translator (it stays installed while it lives), or null when there is none.
std::unique_ptr<QTranslator> InstallQtTranslation(Language language);

}  // namespace quorix
