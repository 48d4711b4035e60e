// The dialog's host for tests, benchmarks and fuzzers: an English system with a 1920 x 1080
// screen, "Win7+Android" chosen and every question answered Yes, unless told otherwise. Message
// boxes close at once and pauses return at once (or really wait, for tests on real devices). What
// the dialog does with its window goes to an event log, its own or one shared with the link:
// "caption 1011 TurnOn TP", "show 1007", "hide 1007", "enable 1020", "disable 1009",
// "fullscreen", "normal", "hidden", "message error Calibration failed" (the icon "information",
// "error", "question" or "none"), "pause 100", "about".
//
// Safe to read from another thread while the dialog's thread uses it. Set the options before that
// thread uses the host, or between the events it handles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialog/dialog_host.h"
#include "support/event_log.h"

namespace quorix::test_support {

class FakeHost : public IDialogHost {
 public:
  FakeHost() : m_log(m_ownLog) {}
  explicit FakeHost(EventLog& log) : m_log(log) {}

  void SetTitle(const std::string&) override {}
  void SetCaption(int id, const std::string& text) override;
  void ShowControl(int id) override;
  void HideControl(int id) override;
  void EnableControl(int id) override;
  void DisableControl(int id) override;
  void WindowFullScreen() override { m_log.Add("fullscreen"); }
  void WindowNormal() override { m_log.Add("normal"); }
  void WindowHidden() override { m_log.Add("hidden"); }
  void LedCornerDisplay(bool shown, bool) override { ledCornersShown = shown; }
  void RequestRepaint() override {}
  void Message(MessageIcon icon, const std::string& text) override;
  bool Question(const std::string&, const std::string&) override { return answerYes; }
  void Pause(int ms) override;
  int ScreenWidth() override { return screenWidth; }
  int ScreenHeight() override { return screenHeight; }
  Language SystemLanguage() override { return Language::English; }
  int ReadOsChoice() override { return osChoice; }
  void AddSystemMenuEntry(int, const std::string&) override {}
  void ShowAboutBox(const std::string&) override { m_log.Add("about"); }
  void NinePointStored(const std::array<CoefficientSet, 4>&) override { m_log.Add("stored"); }

  // --- Options ---
  int screenWidth = 1920;
  int screenHeight = 1080;
  int osChoice = 1;  // 0 "WinXP", 1 "Win7+Android", -1 none chosen
  bool answerYes = true;
  bool realPauses = false;  // pauses wait as long as asked

  // --- What happened ---
  bool ledCornersShown = false;  // the LED setup's corner display is up
  EventLog& Events() { return m_log; }
  const EventLog& Events() const { return m_log; }
  // Whether the log has a message box with this text (any icon) at or after position `from`.
  bool HasMessage(std::string_view text, std::size_t from = 0) const;
  // The texts of the message boxes in the log, in order.
  std::vector<std::string> Messages() const;

 private:
  EventLog m_ownLog;
  EventLog& m_log;
};

}  // namespace quorix::test_support
