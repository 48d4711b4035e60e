// Identify by touch on the desktop: a full-screen "Touch this screen" on each screen in turn,
// and the panel's own reports decide. The decisions are ScreenIdentify's; this shows its prompt
// and feeds it the time and the worker's latest touch frame, read every few milliseconds while
// the prompt is up (the panel reports a frame every 8 ms or more, so a touch picks its screen in
// the frame that carries it). The desktop's mouse and touch events pick nothing.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cstdint>

#include "app/texts/texts.h"
#include "screen/screen_identify.h"

class QWidget;

namespace quorix {

class DialogWorker;
namespace sim {
class VirtualPanelLink;
}

// How often the latest touch frame is read while the prompt is up.
inline constexpr int IDENTIFY_POLL_MS = 2;

class TouchIdentifier : public QObject {
  Q_OBJECT

 public:
  // virtualPanel: when not null, the mouse on a prompt touches the virtual panel.
  TouchIdentifier(DialogWorker& worker, sim::VirtualPanelLink* virtualPanel, Language language);
  ~TouchIdentifier() override;

  void Start();
  // The prompt's window on the screen that shows it now, or null.
  QWidget* Prompt() const;
  // The panel's touch frame that picked the screen (after Picked).
  std::uint64_t PickedFrame() const { return m_identify.LastFrame(); }
  // Esc on the prompt.
  void Cancel();

 signals:
  void Picked(QScreen* screen);
  void GaveUp();

 private:
  QString ScreenName(int k) const;
  void Follow(IdentifyAction action);
  void Poll();
  void ScreensChanged();

  DialogWorker& m_worker;
  sim::VirtualPanelLink* m_virtualPanel;
  Language m_language;
  ScreenIdentify m_identify;
  QElapsedTimer m_clock;
  QTimer m_poll;
  QList<QPointer<QScreen>> m_screens;
  QList<QPointer<QWidget>> m_prompts;  // one per screen, made when it first shows
};

}  // namespace quorix
