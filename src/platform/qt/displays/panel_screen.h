// The screen that carries the panel: every full-screen display goes on it, and the dialog lays
// its targets out for its size. With one screen connected it is that screen; `--screen NAME`
// fixes it for the session; otherwise the first full-screen display of the session asks for it
// (the list of screens, or identify by touch) and it is kept until it is unplugged.
// GUI thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QString>
#include <functional>

#include "app/texts/texts.h"
#include "platform/qt/displays/screen_chooser.h"
#include "platform/qt/displays/touch_identifier.h"

class QWidget;

namespace quorix {

class DialogWorker;
namespace sim {
class VirtualPanelLink;
}

// True for the dialog's commands that put up a full-screen display: Set System (the nine-point
// run), the nine-point step, the fine tune and the LED setup.
bool StartsFullScreenDisplay(int commandId);
// True when the middle of `place` lies on a connected screen.
bool NormalPlaceOnAScreen(const QRect& place);

class PanelScreen : public QObject {
  Q_OBJECT

 public:
  // `useScreen` hears each choice, and null when the chosen screen goes (the dialog lays its
  // targets out for that screen's size; null: the primary screen's).
  explicit PanelScreen(std::function<void(QScreen*)> useScreen);
  ~PanelScreen() override;

  // --screen NAME; false when no connected screen has that name.
  bool ChooseByName(const QString& name);
  // The chosen screen, or null while none is.
  QScreen* Chosen() const { return m_chosen.data(); }
  // Where the full-screen displays go now: the chosen screen, else the only or primary one.
  QScreen* Target() const;
  // True when more than one screen is connected and none is chosen.
  bool NeedsChoice() const;
  void Choose(QScreen* screen);

  // Asks for the screen (the chooser over `parent`, identify by touch on request), then runs
  // `then` once a screen is chosen; nothing runs when the user cancels. A second request while
  // one is open is ignored.
  void Ask(QWidget* parent, DialogWorker& worker, sim::VirtualPanelLink* virtualPanel,
           Language language, std::function<void()> then);
  bool Asking() const { return m_chooser != nullptr || m_identifier != nullptr; }
  // Identify by touch now: in place of the open chooser (what it was asked for runs once a screen
  // is picked), or by itself; nothing while it already runs.
  void IdentifyByTouch(DialogWorker& worker, sim::VirtualPanelLink* virtualPanel,
                       Language language);
  // The prompt of identify by touch, while it runs (for tests).
  TouchIdentifier* Identifier() const { return m_identifier.data(); }
  ScreenChooser* Chooser() const { return m_chooser.data(); }

  // "HDMI-1 (Model, 1920x1080 at 0,0)", one screen a line, for the error of an unknown name.
  static QString ListScreens();

 signals:
  // The chosen screen was unplugged; the choice is forgotten.
  void ChosenScreenRemoved();
  // Where the full-screen displays go changed (a choice, or the chosen screen gone).
  void TargetChanged(QScreen* target);

 private:
  void Identify(DialogWorker& worker, sim::VirtualPanelLink* virtualPanel, Language language);
  void EndIdentify();
  void ScreenRemoved(QScreen* screen);

  std::function<void(QScreen*)> m_useScreen;
  QPointer<QScreen> m_chosen;
  QPointer<ScreenChooser> m_chooser;
  QPointer<TouchIdentifier> m_identifier;
  std::function<void()> m_then;
};

}  // namespace quorix
