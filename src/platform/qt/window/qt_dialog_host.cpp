/*
 * Carries the dialog's calls from its worker thread to the window on the GUI thread, by two
 * routes. Window changes go through Post, which queues a closure and returns at once; boxes go
 * through RunAndWait, which holds the caller until the box is closed. Texts are converted before
 * the hop, so a queued closure owns its string. The screen size and the automatic answer are
 * atomics, read without a hop. AttachWindow has to come first: until then Post drops its work and
 * RunAndWait returns false.
 */
#include "platform/qt/window/qt_dialog_host.h"

#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "app/texts/texts.h"
#include "platform/qt/displays/screen_pixels.h"
#include "platform/qt/window/about_box.h"
#include "platform/qt/window/display_text.h"
#include "platform/qt/window/main_window.h"
#include "platform/qt/window/system_language.h"

namespace quorix {
namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

QtDialogHost::QtDialogHost(quorix::Language language) : m_language(language) {
  // Reads the size once at construction, so ScreenWidth and ScreenHeight have values before any
  // screen signal arrives.
  FollowScreen(QGuiApplication::primaryScreen());
  // With m_guiContext as the receiver, the lambda runs on that object's thread and the connection
  // ends with it.
  QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, &m_guiContext,
                   [this](QScreen* screen) {
                     // A screen chosen through UseScreen stays in force; a new primary screen
                     // matters only while none is chosen.
                     if (m_panelScreen == nullptr) {
                       FollowScreen(screen);
                     }
                   });
}

QtDialogHost::QtDialogHost() : QtDialogHost(LanguageOf(QLocale::system())) {}

void QtDialogHost::AttachWindow(MainWindow* window) {
  m_window = window;
}

quorix::Language QtDialogHost::Language() const {
  return m_language;
}

void QtDialogHost::AnswerAutomatically(bool yes) {
  // The answer is stored before the switch, so a thread that sees m_automatic set also sees this
  // answer and not the initial yes.
  m_automaticYes.store(yes);
  m_automatic.store(true);
}

void QtDialogHost::UseScreen(QScreen* screen) {
  // Set before FollowScreen runs, because ReadScreenSize picks its screen from m_panelScreen and
  // not from the argument handed on.
  m_panelScreen = screen;
  FollowScreen(screen != nullptr ? screen : QGuiApplication::primaryScreen());
}

void QtDialogHost::FollowScreen(QScreen* screen) {
  // Drops the signal of the screen followed before, so that a screen no longer in use cannot
  // trigger another read.
  QObject::disconnect(m_screenConnection);
  if (screen != nullptr) {
    m_screenConnection = QObject::connect(screen, &QScreen::geometryChanged, &m_guiContext,
                                          [this] { ReadScreenSize(); });
  }
  ReadScreenSize();
}

void QtDialogHost::ReadScreenSize() {
  const QScreen* screen =
      m_panelScreen != nullptr ? m_panelScreen : QGuiApplication::primaryScreen();
  // Without a screen the last stored size stays, which is 0 by 0 if none was ever read.
  if (screen == nullptr) {
    return;
  }
  const QSize pixels = DevicePixelSize(*screen);
  m_screenWidth.store(pixels.width());
  m_screenHeight.store(pixels.height());
}

void QtDialogHost::Post(std::function<void(MainWindow&)> f) {
  MainWindow* window = m_window;
  if (window == nullptr) {
    return;
  }
  // f is moved into the closure because Post returns before it runs. As window is the context
  // object, Qt discards the call if the window is destroyed first.
  QMetaObject::invokeMethod(
      window, [window, f = std::move(f)] { f(*window); }, Qt::QueuedConnection);
}

bool QtDialogHost::RunAndWait(const std::function<void(MainWindow&)>& f) {
  MainWindow* window = m_window;
  // Saves the hop when the window is already closing; run tests again, since closing can begin
  // while the call waits in the queue.
  if (window == nullptr || window->IsClosing()) {
    return false;
  }
  bool ran = false;
  // References to f and ran are enough, as both branches below finish run before this function
  // returns.
  auto run = [window, &f, &ran] {
    // A box is not opened any more once the window has begun to close.
    if (!window->IsClosing()) {
      f(*window);
      ran = true;
    }
  };
  // A blocking queued call to the caller's own thread would deadlock, so on the GUI thread run is
  // called directly.
  if (QThread::currentThread() == window->thread()) {
    run();
  } else {
    QMetaObject::invokeMethod(window, run, Qt::BlockingQueuedConnection);
  }
  return ran;
}

void QtDialogHost::SetTitle(const std::string& text) {
  Post([t = ToDisplayText(text)](MainWindow& w) { w.setWindowTitle(t); });
}

void QtDialogHost::SetCaption(int controlId, const std::string& text) {
  Post([controlId, t = ToDisplayText(text)](MainWindow& w) { w.SetCaption(controlId, t); });
}

void QtDialogHost::ShowControl(int controlId) {
  Post([controlId](MainWindow& w) { w.SetControlVisible(controlId, true); });
}

void QtDialogHost::HideControl(int controlId) {
  Post([controlId](MainWindow& w) { w.SetControlVisible(controlId, false); });
}

void QtDialogHost::EnableControl(int controlId) {
  Post([controlId](MainWindow& w) { w.SetControlEnabled(controlId, true); });
}

void QtDialogHost::DisableControl(int controlId) {
  Post([controlId](MainWindow& w) { w.SetControlEnabled(controlId, false); });
}

void QtDialogHost::WindowFullScreen() {
  Post([](MainWindow& w) { w.ShowFullScreenMode(); });
}

void QtDialogHost::LedCornerDisplay(bool shown, bool keepFullScreen) {
  Post([shown, keepFullScreen](MainWindow& w) { w.FollowLedCorners(shown, keepFullScreen); });
}

void QtDialogHost::WindowNormal() {
  Post([](MainWindow& w) { w.ShowNormalMode(); });
}

void QtDialogHost::OnNinePointStored(
    std::function<void(const std::array<CoefficientSet, 4>&)> handler) {
  m_ninePointStored = std::move(handler);
}

void QtDialogHost::NinePointStored(const std::array<CoefficientSet, 4>& sets) {
  // The handler runs directly on the calling thread, not through Post; with none set the sets are
  // dropped.
  if (m_ninePointStored) {
    m_ninePointStored(sets);
  }
}

void QtDialogHost::WindowHidden() {
  Post([](MainWindow& w) { w.hide(); });
}

void QtDialogHost::RequestRepaint() {
  Post([](MainWindow& w) { w.update(); });
}

void QtDialogHost::Message(MessageIcon icon, const std::string& text) {
  // Tested before RunAndWait, so an unattended run neither blocks on a box nor needs a window.
  if (m_automatic.load()) {
    std::fprintf(stderr, "message: %s\n", text.c_str());
    return;
  }
  RunAndWait([icon, t = ToDisplayText(text)](MainWindow& w) {
    QMessageBox box(BoxIcon(icon), QGuiApplication::applicationDisplayName(), t, QMessageBox::Ok,
                    &w);
    w.PlaceBox(box);
    // exec runs its own event loop, so the GUI thread goes on painting and handling events while
    // the worker is held.
    box.exec();
  });
}

void QtDialogHost::CaptionedMessage(const std::string& caption, const std::string& text) {
  if (m_automatic.load()) {
    std::fprintf(stderr, "message: %s\n", text.c_str());
    return;
  }
  RunAndWait([c = ToDisplayText(caption), t = ToDisplayText(text)](MainWindow& w) {
    QMessageBox box(QMessageBox::NoIcon, c, t, QMessageBox::Ok);  // no owner window
    w.PlaceBox(box);
    box.exec();
  });
}

bool QtDialogHost::Question(const std::string& caption, const std::string& text) {
  if (m_automatic.load()) {
    std::fprintf(stderr, "question: %s -> %s\n", text.c_str(), m_automaticYes ? "yes" : "no");
    return m_automaticYes.load();
  }
  // Stays false when RunAndWait does not run the closure, so a closing window counts as No.
  bool yes = false;
  RunAndWait([&yes, c = ToDisplayText(caption), t = ToDisplayText(text)](MainWindow& w) {
    QMessageBox box(QMessageBox::Question, c, t, QMessageBox::Yes | QMessageBox::No, &w);
    box.setDefaultButton(QMessageBox::Yes);
    w.PlaceBox(box);
    yes = box.exec() == QMessageBox::Yes;
  });
  return yes;
}

void QtDialogHost::Pause(int ms) {
  if (ms > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

int QtDialogHost::ScreenWidth() {
  return m_screenWidth.load();
}

int QtDialogHost::ScreenHeight() {
  return m_screenHeight.load();
}

quorix::Language QtDialogHost::SystemLanguage() {
  return m_language;
}

int QtDialogHost::ReadOsChoice() {
  // -1 means that no window is attached.
  return m_window != nullptr ? m_window->OsChoice() : -1;
}

void QtDialogHost::AddSystemMenuEntry(int id, const std::string& text) {
  Post([id, t = ToDisplayText(text)](MainWindow& w) { w.AddMenuEntry(id, t); });
}

void QtDialogHost::ShowAboutBox(const std::string& versionLine) {
  if (m_automatic.load()) {
    std::fprintf(stderr, "about: %s\n", versionLine.c_str());
    return;
  }
  RunAndWait([v = ToDisplayText(versionLine), language = Language()](MainWindow& w) {
    AboutBox box(v, language, &w);
    w.PlaceBox(box);
    box.exec();
  });
}

}  // namespace quorix
