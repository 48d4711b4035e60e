// The dialog's platform on Qt. The dialog calls it on its worker thread: window operations are
// queued to the GUI thread without waiting; message boxes, the question and the About box run on
// the GUI thread while the worker waits for them.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "app/dialog/dialog_host.h"
#include "app/texts/texts.h"

class QScreen;

namespace quorix {

class MainWindow;

class QtDialogHost : public IDialogHost {
 public:
  // Constructed on the GUI thread once the application object exists, with the language of the
  // user interface.
  explicit QtDialogHost(quorix::Language language);
  QtDialogHost();  // the language of QLocale::system()
  QtDialogHost(const QtDialogHost&) = delete;
  QtDialogHost& operator=(const QtDialogHost&) = delete;

  // The window the dialog drives; set before the worker starts, and it outlives the worker.
  void AttachWindow(MainWindow* window);
  // The language of the user interface.
  quorix::Language Language() const;
  // For unattended runs: every question is answered with `yes`, messages and the About box are
  // written to standard error instead of being shown.
  void AnswerAutomatically(bool yes);
  // Called on the worker thread once a nine-point run's four sets were all stored (the
  // verification); set before the worker starts.
  void OnNinePointStored(std::function<void(const std::array<CoefficientSet, 4>&)> handler);
  // The panel's screen, whose size the dialog lays its targets out for (GUI thread); null: the
  // primary screen, followed when it changes. The size is in device pixels, as the full-screen
  // display paints the targets.
  void UseScreen(QScreen* screen);

  void SetTitle(const std::string& text) override;
  void SetCaption(int controlId, const std::string& text) override;
  void ShowControl(int controlId) override;
  void HideControl(int controlId) override;
  void EnableControl(int controlId) override;
  void DisableControl(int controlId) override;
  void WindowFullScreen() override;
  void WindowNormal() override;
  void WindowHidden() override;
  void LedCornerDisplay(bool shown, bool keepFullScreen) override;
  void RequestRepaint() override;
  void Message(MessageIcon icon, const std::string& text) override;
  void CaptionedMessage(const std::string& caption, const std::string& text) override;
  bool Question(const std::string& caption, const std::string& text) override;
  void Pause(int ms) override;
  int ScreenWidth() override;
  int ScreenHeight() override;
  quorix::Language SystemLanguage() override;
  int ReadOsChoice() override;
  void AddSystemMenuEntry(int id, const std::string& text) override;
  void ShowAboutBox(const std::string& versionLine) override;
  void NinePointStored(const std::array<CoefficientSet, 4>& sets) override;

 private:
  // Queues f to the window's thread.
  void Post(std::function<void(MainWindow&)> f);
  // Runs f on the window's thread and waits for it; false when the window is closing.
  bool RunAndWait(const std::function<void(MainWindow&)>& f);
  void FollowScreen(QScreen* screen);
  void ReadScreenSize();

  const quorix::Language m_language;
  MainWindow* m_window = nullptr;
  std::atomic<int> m_screenWidth{0};
  std::atomic<int> m_screenHeight{0};
  std::atomic<bool> m_automatic{false};
  std::atomic<bool> m_automaticYes{true};
  QScreen* m_panelScreen = nullptr;  // the chosen screen, or null for the primary one
  QObject m_guiContext;              // lives on the GUI thread: receives the screen notifications
  QMetaObject::Connection m_screenConnection;
  std::function<void(const std::array<CoefficientSet, 4>&)> m_ninePointStored;
};

}  // namespace quorix
