// The sensor view: a window of its own that shows what each sensor sees and where the touches
// are, live from the panel (through the report tap, while the dialog worker keeps the panel in
// its profile mode) or offline from a quorix-record recording. It draws the latest picture at
// the display's rate and skips the rest; nothing here waits on the panel.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "app/sensor_view/recording_player.h"
#include "app/sensor_view/sensor_view_session.h"
#include "app/sensor_view/sensor_view_tap.h"
#include "app/texts/texts.h"
#include "platform/qt/sensor_view/sensor_view_painter.h"

class QPushButton;
class QScreen;

namespace quorix {

class DialogWorker;
class VirtualPanelFinger;
namespace sim {
class VirtualPanelLink;
}

inline constexpr int SENSOR_VIEW_WIDTH = 1280;
inline constexpr int SENSOR_VIEW_HEIGHT = 800;

class SensorViewWindow : public QWidget {
  Q_OBJECT

 public:
  // Live: the worker keeps the panel's mode; `tap` receives the panel's reads. With a virtual
  // panel, the mouse on the window touches it. Shows nothing until the first notice.
  SensorViewWindow(DialogWorker& worker, SensorViewTap& tap, Language language,
                   sim::VirtualPanelLink* virtualPanel = nullptr);
  // Offline: plays `recording` (read from `name`) once.
  SensorViewWindow(Recording recording, const QString& name, Language language);
  ~SensorViewWindow() override;

  // Centres the window on `screen`'s available area (the primary screen when null), no larger
  // than that area less room for a frame.
  void PlaceCentredOn(const QScreen* screen);
  // A notice of the worker (GUI thread).
  void Notice(const SensorViewNotice& notice);

  // --- Inspection ---
  const SensorViewPicture& Picture() const { return m_picture; }
  QString StateLine() const { return m_overlay.state; }
  QPushButton* ModeButton() const { return m_modeButton; }
  QPushButton* RebuildButton() const { return m_rebuildButton; }
  bool PlaybackDone() const { return m_player.Done(); }
  // Draws what the window shows now into an image of `size` (for tests and benchmarks).
  void Render(QPainter& painter, QSize size);

 signals:
  // The window was closed (by the user, the window manager or the program).
  void Ended();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Esc closes the view, as its close box does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CreateControls();
  void StartFrameTimer();
  void Tick();
  void PlayRecording();
  void Restart();
  void UpdateStateLine();
  void UpdateFrameRate();

  DialogWorker* m_worker = nullptr;
  SensorViewTap* m_tap = nullptr;
  SensorViewTap m_ownTap;                  // offline
  VirtualPanelFinger* m_finger = nullptr;  // with the virtual panel: the mouse touches it
  Language m_language = Language::English;
  bool m_live = false;
  bool m_ended = false;

  SensorViewNotice m_notice;
  bool m_noticed = false;

  RecordingPlayer m_player;
  QString m_recordingName;
  QElapsedTimer m_playClock;

  QTimer m_frameTimer;
  SensorViewPicture m_picture;
  std::uint64_t m_seen = 0;
  SensorViewOverlay m_overlay;
  SensorViewPainter m_painter;
  QElapsedTimer m_rateClock;
  std::uint64_t m_rateFrames = 0;

  QPushButton* m_modeButton = nullptr;
  QPushButton* m_rebuildButton = nullptr;
};

}  // namespace quorix
