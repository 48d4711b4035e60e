/*
 * Keeps the screen chosen for the full-screen displays and runs the ways to choose it: by name,
 * from a list or by touch. Each of them ends in Choose, which stores the screen, calls the
 * useScreen callback and then emits TargetChanged. Ask parks the caller's follow-up in m_then; it
 * runs after a choice and is dropped on a cancel. When the list hands over to identify by touch,
 * m_then stays in place for the later pick.
 */
#include "platform/qt/displays/panel_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <utility>

#include "app/dialog/control_ids.h"
#include "platform/qt/displays/screen_chooser.h"
#include "platform/qt/displays/touch_identifier.h"

namespace quorix {

bool StartsFullScreenDisplay(int commandId) {
  return commandId == IDC_SET_SYSTEM || commandId == IDC_NINE_POINT_STEP ||
         commandId == IDC_FINE_TUNE || commandId == IDC_AUTO_SET_PARA;
}

bool NormalPlaceOnAScreen(const QRect& place) {
  for (const QScreen* screen : QGuiApplication::screens()) {
    // Only the middle counts: for a place of 800 x 600 at 0,0 the point tested is 399,299, so a
    // window that merely overlaps a screen's edge does not pass.
    if (screen->geometry().contains(place.center())) {
      return true;
    }
  }
  return false;
}

PanelScreen::PanelScreen(std::function<void(QScreen*)> useScreen)
    : m_useScreen(std::move(useScreen)) {
  connect(qApp, &QGuiApplication::screenRemoved, this,
          [this](QScreen* screen) { ScreenRemoved(screen); });
}

PanelScreen::~PanelScreen() {
  // Either may be gone already, the chooser with its parent widget for instance; its QPointer is
  // then null and delete does nothing.
  delete m_identifier.data();
  delete m_chooser.data();
}

bool PanelScreen::ChooseByName(const QString& name) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name() == name) {
      Choose(screen);
      return true;
    }
  }
  return false;
}

QScreen* PanelScreen::Target() const {
  if (m_chosen != nullptr) {
    return m_chosen.data();
  }
  const QList<QScreen*> screens = QGuiApplication::screens();
  return screens.size() == 1 ? screens.front() : QGuiApplication::primaryScreen();
}

bool PanelScreen::NeedsChoice() const {
  return m_chosen == nullptr && QGuiApplication::screens().size() > 1;
}

void PanelScreen::Choose(QScreen* screen) {
  m_chosen = screen;
  if (m_useScreen) {
    m_useScreen(screen);
  }
  emit TargetChanged(Target());
}

void PanelScreen::Ask(QWidget* parent, DialogWorker& worker, sim::VirtualPanelLink* virtualPanel,
                      Language language, std::function<void()> then) {
  // Covers the list and the identify alike, so a second request cannot overwrite the follow-up of
  // the first.
  if (Asking()) {
    return;
  }
  m_then = std::move(then);
  auto* chooser = new ScreenChooser(QGuiApplication::screens(), language, parent);
  chooser->setAttribute(Qt::WA_DeleteOnClose);
  m_chooser = chooser;
  connect(chooser, &ScreenChooser::Chosen, this, [this](QScreen* screen) {
    Choose(screen);
    // Moved out before the call, so a follow-up that calls Ask again can store its own. The
    // chooser has finished by now, so Asking() no longer blocks it.
    if (auto then = std::exchange(m_then, {})) {
      then();
    }
  });
  connect(chooser, &ScreenChooser::IdentifyAsked, this,
          [this, &worker, virtualPanel, language] { Identify(worker, virtualPanel, language); });
  // Closed, it is no longer asking (it is deleted later).
  connect(chooser, &QDialog::finished, this, [this] { m_chooser = nullptr; });
  // Tied to the rejection and not to finished, which also comes on an accept, when Chosen or
  // IdentifyAsked is still to follow and needs m_then.
  connect(chooser, &QDialog::rejected, this, [this] { m_then = {}; });
  chooser->open();
}

void PanelScreen::IdentifyByTouch(DialogWorker& worker, sim::VirtualPanelLink* virtualPanel,
                                  Language language) {
  if (m_identifier != nullptr) {
    return;
  }
  if (ScreenChooser* chooser = m_chooser.data()) {
    chooser->IdentifyByTouch();  // as its button: it closes and asks for the identify
    return;
  }
  Identify(worker, virtualPanel, language);
}

void PanelScreen::Identify(DialogWorker& worker, sim::VirtualPanelLink* virtualPanel,
                           Language language) {
  auto* identifier = new TouchIdentifier(worker, virtualPanel, language);
  m_identifier = identifier;
  connect(identifier, &TouchIdentifier::Picked, this, [this](QScreen* screen) {
    // Ended first, so that Asking() is already false when the follow-up runs. A null screen counts
    // as a cancel.
    EndIdentify();
    if (screen == nullptr) {
      m_then = {};
      return;
    }
    Choose(screen);
    if (auto then = std::exchange(m_then, {})) {
      then();
    }
  });
  connect(identifier, &TouchIdentifier::GaveUp, this, [this] {
    EndIdentify();
    m_then = {};
  });
  identifier->Start();
}

void PanelScreen::EndIdentify() {
  // It is in the middle of its signal: it goes once that returns.
  std::exchange(m_identifier, nullptr)->deleteLater();
}

void PanelScreen::ScreenRemoved(QScreen* screen) {
  // QPointer has not cleared yet: the screen is still being destroyed.
  if (screen != nullptr && screen == m_chosen.data()) {
    // Forgotten before the callback and the signals, so that a listener asking Chosen() gets null
    // and not the screen that is going away.
    m_chosen = nullptr;
    if (m_useScreen) {
      m_useScreen(nullptr);
    }
    emit ChosenScreenRemoved();
    emit TargetChanged(nullptr);
  }
}

QString PanelScreen::ListScreens() {
  QString list;
  for (const QScreen* screen : QGuiApplication::screens()) {
    // The geometry is in logical pixels: a screen of 3840 x 2160 device pixels at a ratio of 2 is
    // listed as 1920x1080.
    const QRect area = screen->geometry();
    list +=
        QStringLiteral("  %1 (%2, %3x%4 at %5,%6)\n")
            .arg(screen->name(), screen->model().isEmpty() ? QStringLiteral("?") : screen->model())
            .arg(area.width())
            .arg(area.height())
            .arg(area.x())
            .arg(area.y());
  }
  return list;
}

}  // namespace quorix
