// What the dialog logic needs from the platform. The Qt application and quorix-replay each
// implement these; the core never includes a toolkit or OS header.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/texts/texts.h"
#include "base/coefficient_set.h"
#include "device/hid_link.h"

namespace quorix {

enum class MessageIcon { None, Information, Error, Question };

// The dialog's window and its controls, message boxes, pauses and the system facts.
class IDialogHost {
 public:
  virtual ~IDialogHost() = default;
  virtual void SetTitle(const std::string& text) = 0;
  virtual void SetCaption(int controlId, const std::string& text) = 0;
  virtual void ShowControl(int controlId) = 0;
  virtual void HideControl(int controlId) = 0;
  virtual void EnableControl(int controlId) = 0;
  virtual void DisableControl(int controlId) = 0;
  virtual void WindowFullScreen() = 0;
  virtual void WindowNormal() = 0;
  virtual void WindowHidden() = 0;
  // The LED setup's display: the full screen with arrows at its corners, wherever the setup was
  // started from (`shown`), and its end (not `shown`), after which the full screen stays only when
  // a procedure's targets are shown on it (`keepFullScreen`). Hosts that draw no corners keep
  // the default.
  virtual void LedCornerDisplay(bool shown, bool keepFullScreen) {
    (void)shown;
    (void)keepFullScreen;
  }
  virtual void RequestRepaint() = 0;
  // A message box with an OK button; blocks until it is closed.
  virtual void Message(MessageIcon icon, const std::string& text) = 0;
  // A message box with a title of its own and no owner window, with an OK button; blocks until
  // it is closed. Hosts that show no titles may show it as a plain message.
  virtual void CaptionedMessage(const std::string& caption, const std::string& text) {
    (void)caption;
    Message(MessageIcon::None, text);
  }
  // A yes/no question box; blocks until answered. caption is empty when the box has none.
  virtual bool Question(const std::string& caption, const std::string& text) = 0;
  // A pause of ms milliseconds on the calling thread.
  virtual void Pause(int ms) = 0;
  virtual int ScreenWidth() = 0;
  virtual int ScreenHeight() = 0;
  // The language of the user interface, from the system's.
  virtual Language SystemLanguage() = 0;
  // The radio group "WinXP" / "Win7+Android": 0, 1, or -1 when none is chosen.
  virtual int ReadOsChoice() = 0;
  // Appends an entry to the window's system menu; the platform hands a choice of it to the
  // dialog as the About command (IDM_ABOUT).
  virtual void AddSystemMenuEntry(int id, const std::string& text) = 0;
  // Shows the About box modally with its version line.
  virtual void ShowAboutBox(const std::string& versionLine) = 0;
  // Called once a nine-point run has ended with all four quadrant sets accepted by the panel,
  // after its message box and the return of the normal window: what the application checks the
  // outcome against. Hosts that do nothing with it keep the default.
  virtual void NinePointStored(const std::array<CoefficientSet, 4>& sets) { (void)sets; }
};

}  // namespace quorix
