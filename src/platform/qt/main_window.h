// The main dialog's window: the template's controls keyed by control id, the painted target
// display, the normal and full-screen modes, the About entry of its menu, and the way out.
// Everything here runs on the GUI thread; the dialog itself lives on the worker.
#pragma once

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "app/dialog_worker.h"

class QButtonGroup;

namespace quorix {

namespace sim {
class VirtualPanelLink;
}

// Size of the normal window, centred on the primary screen.
inline constexpr int NORMAL_WINDOW_WIDTH = 400;
inline constexpr int NORMAL_WINDOW_HEIGHT = 300;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // virtualPanel: when not null, the mouse on the window touches the virtual panel.
  explicit MainWindow(DialogWorker& worker, sim::VirtualPanelLink* virtualPanel = nullptr);
  ~MainWindow() override;

  // --- For the dialog host (GUI thread) ---
  void SetCaption(int controlId, const QString& text);
  void SetControlVisible(int controlId, bool visible);
  void SetControlEnabled(int controlId, bool enabled);
  // Frameless and covering the primary screen, the client at the screen's origin.
  void ShowFullScreenMode();
  // The normal window with its caption, where it was before the full-screen display.
  void ShowNormalMode();
  void AddMenuEntry(int id, const QString& text);

  // --- Thread-safe ---
  // The radio group "WinXP" / "Win7+Android": 0, 1, or -1 when none is chosen.
  int OsChoice() const { return m_osChoice.load(); }
  // True from the moment the window starts closing: message boxes are no longer shown.
  bool IsClosing() const { return m_closing.load(); }

  // --- Inspection ---
  QWidget* Control(int controlId) const;
  bool IsFullScreenMode() const { return m_fullScreen; }
  const std::vector<std::pair<int, QString>>& MenuEntries() const { return m_menuEntries; }
  // Runs a menu entry as choosing it would.
  void TriggerMenuEntry(int id);
  // Runs a command as clicking its button would: Set System first takes the radio choice.
  void RunCommand(int id);

 signals:
  // The dialog has been destroyed and the worker stopped; the application is told to quit.
  void Closed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void CreateControls();
  void PlaceCentred();
  void BeginClose();
  void FinishClose();
  void ForwardTouch(bool down, QMouseEvent* event);
  void RepaintIfChanged();

  DialogWorker& m_worker;
  sim::VirtualPanelLink* m_virtualPanel;
  std::map<int, QWidget*> m_controls;
  QButtonGroup* m_osGroup = nullptr;
  std::atomic<int> m_osChoice{1};
  std::vector<std::pair<int, QString>> m_menuEntries;
  QImage m_buffer;
  // The worker publishes its state after each event, which may be after its repaint request
  // has been served: the window repaints whenever the published picture changes.
  QTimer m_watch;
  PaintState m_painted;
  bool m_fullScreen = false;
  QRect m_normalGeometry;
  bool m_touchDown = false;
  std::atomic<bool> m_closing{false};
  bool m_closed = false;
  std::thread m_closer;
};

}  // namespace quorix
