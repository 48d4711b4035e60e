// The main dialog's window: the template's controls keyed by control id, the painted target
// display, the normal and full-screen modes, the About entry of its menu (and F1), the status
// line, and the way out. Everything here runs on the GUI thread; the dialog itself lives on the
// worker, which tells the window when it has published a new picture: nothing here polls.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/sensor_view/sensor_view_tap.h"
#include "app/texts/texts.h"
#include "app/worker/dialog_worker.h"
#include "platform/qt/displays/guidance_line.h"
#include "platform/watched_link.h"

class QButtonGroup;
class QLabel;
class QMessageBox;
class QScreen;

namespace quorix {

namespace sim {
class VirtualPanelLink;
}
class PanelScreen;
class SensorViewWindow;
class SystemCheck;
class VirtualPanelFinger;

// Size of the normal window, centred on the primary screen.
inline constexpr int NORMAL_WINDOW_WIDTH = 400;
inline constexpr int NORMAL_WINDOW_HEIGHT = 300;
// The status line at the foot of the normal window, clear of every control of the template and
// of the corner arrows of the LED setup.
inline const QRect STATUS_LINE_RECT{52, 258, 296, 38};

// The hint beside the system choice (not a control of the template): shown and hidden with the
// "Windows" group, below it and clear of every control that --service shows.
inline constexpr int SYSTEM_HINT_ID = 1060;  // clear of the command ids in app/control_ids.h
inline const QRect SYSTEM_HINT_RECT{112, 168, 236, 84};

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // virtualPanel: when not null, the mouse on the window touches the virtual panel. The window
  // sets the worker's publication callback, so it must be made before the worker starts, and
  // the worker must be closed before the window goes.
  explicit MainWindow(DialogWorker& worker, sim::VirtualPanelLink* virtualPanel = nullptr);
  ~MainWindow() override;

  // --- For the dialog host (GUI thread) ---
  void SetCaption(int controlId, const QString& text);
  void SetControlVisible(int controlId, bool visible);
  void SetControlEnabled(int controlId, bool enabled);
  // Frameless and covering the primary screen, the client at the screen's origin, every control
  // hidden (the dialog's showing and hiding meanwhile takes effect in the normal window); one
  // line of guidance over the targets and arrows.
  void ShowFullScreenMode();
  // The LED setup's corner display: the full screen while the setup runs (`shown`), and after it
  // the normal window again when the setup put the full screen up and no procedure's targets
  // keep it (`keepFullScreen`).
  void FollowLedCorners(bool shown, bool keepFullScreen);
  // The normal window with its caption, where it was before the full-screen display.
  void ShowNormalMode();
  void AddMenuEntry(int id, const QString& text);
  // Centres a box that is about to show on the screen the user looks at: the panel's while a
  // full-screen display is up, and after one until the next command from the window; else
  // Qt's place over the window is kept. onPanelScreen: on the panel's screen in any case.
  void PlaceBox(QWidget& box, bool onPanelScreen = false) const;
  // Children of the window made elsewhere (the fields of the service records), shown, hidden and
  // moved with the template's controls.
  void AddControls(const std::map<int, QWidget*>& controls);

  // --- For the application (GUI thread) ---
  // The language of the status line: 0 English, 1 Simplified, 2 Traditional Chinese.
  void SetLanguage(Language language);
  void SetConnectionStatus(LinkState state, const QString& node);
  // A listener for the panel's WatchedLink that queues each change to SetConnectionStatus; the
  // link must stop calling it before the window goes.
  WatchedLink::Listener LinkListener();
  // The panel's screen: the full-screen displays go on it, and a command that starts one asks
  // for it first when it is not chosen yet. Set before the window is shown; it outlives the
  // window. Without it they go on the primary screen.
  void SetPanelScreen(PanelScreen* screens);
  // Shows and enables the maintenance buttons once the dialog's initialisation is done (at
  // once when it is done already).
  void EnableServiceMode();

  // Where the panel's reads go for the sensor view, besides the worker (the reader calls Feed).
  SensorViewTap& SensorViewReports() { return m_sensorViewTap; }

  // --- Thread-safe ---
  // The radio group "WinXP" / "Win7+Android": 0, 1, or -1 when none is chosen.
  int OsChoice() const { return m_osChoice.load(); }
  // True from the moment the window starts closing: message boxes are no longer shown.
  bool IsClosing() const { return m_closing.load(); }

  // --- Inspection ---
  QWidget* Control(int controlId) const;
  bool IsFullScreenMode() const { return m_fullScreen; }
  // The guidance line of the last paint.
  const GuidanceLine& GuidanceShown() const { return m_guidance; }
  // True once the dialog's initialisation has reached the window.
  bool IsInitialised() const { return m_initialised; }
  QLabel* StatusLine() const { return m_status; }
  const std::vector<std::pair<int, QString>>& MenuEntries() const { return m_menuEntries; }
  // The open sensor view, or null.
  SensorViewWindow* SensorView() const;
  // The System check of --service.
  SystemCheck& SystemChecker() const { return *m_systemCheck; }
  // The box that said why the sensor view could not be opened, while it is shown.
  QMessageBox* SensorViewRefusal() const;
  // Runs a menu entry as choosing it would.
  void TriggerMenuEntry(int id);
  // Runs a command as clicking its button would: Set System first takes the radio choice,
  // Cancel (2) closes the window and the sensor view's id opens (or raises) the sensor view;
  // IDC_SHOW_WINDOW presents the window, IDC_SERVICE_MODE enables the service mode.
  void RunCommand(int id);
  // Runs a command as RunCommand does, with `job` handed to the worker in place of the command
  // (quorix-ctl cancel, whose job tells what it ended); while the window closes, nothing.
  void RunCommand(int id, std::shared_ptr<WorkerJob> job);
  // Why quorix-ctl's command id cannot run now (the panel it needs is closed), or an empty
  // string. Safe on any thread.
  std::string ControlRefusal(int id) const;
  // Shows the window (also after QUIT hid it) in its current mode and brings it to the front.
  void Present();
  // While the check after a nine-point run is up on the panel's screen, every control of the
  // normal window is disabled: nothing is started from it meanwhile (quorix-ctl still may).
  void SetCommandsBlocked(bool blocked);
  bool CommandsBlocked() const { return m_commandsBlocked; }
  // The window's menu (right click): the panel's Open USB and Close USB, each enabled when it
  // can do something, then the entries added with AddMenuEntry.
  struct MenuItem {
    int id;
    QString text;
    bool enabled;
  };
  std::vector<MenuItem> WindowMenu() const;
  // The question Esc asks in the normal window before the program ends, while it is up.
  QMessageBox* EndQuestion() const;

 signals:
  // The dialog has been destroyed and the worker stopped; the application is told to quit.
  void Closed();
  // The window has been painted for the first time.
  void FirstPaint();
  // A command that starts or steps a procedure is about to reach the dialog.
  void ProcedureStarting();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void CreateControls();
  void PlaceCentred();
  // Widens the normal window until the title bar that Qt draws itself (Wayland) shows the whole
  // title, the controls centred in the wider client.
  void FitTitle();
  // Moves every control so that they lie `shift` pixels right of their template places.
  void ShiftControls(int shift);
  // Sets the frame's flags. On X11 a shown window stays mapped: QWidget::setWindowFlags unmaps
  // and maps it again, and a window manager still taking the first map (a run started right
  // after launch) can lose the second one and leave the window unmapped.
  void SetFrame(Qt::WindowFlags flags);
  void BeginClose();
  void FinishClose();
  // The worker has published a new picture (the first one follows the initialisation).
  void PicturePublished();
  void UpdateStatusLine();
  // The status line names the shortcut run's next corner, and how the run ended.
  void FollowShortcutRun();
  void ShowServiceControls();
  // While the full-screen display is up every control is hidden; what the dialog shows or hides
  // meanwhile is kept for the return of the normal window.
  void HideControlsForFullScreen();
  void RestoreControlsAfterFullScreen();
  void OpenSensorView();
  // The panel's screen was unplugged: a running procedure ends, the window goes to a screen
  // that is left, and a message says why.
  void PanelScreenRemoved();
  void SensorViewNoticed(const SensorViewNotice& notice);
  // Esc in the normal window: asks before the program ends.
  void AskToEnd();
  // The screen a box shows on (PlaceBox), or null for Qt's own place.
  QScreen* BoxScreen(bool onPanelScreen) const;

  DialogWorker& m_worker;
  sim::VirtualPanelLink* m_virtualPanel;
  PanelScreen* m_panelScreen = nullptr;
  VirtualPanelFinger* m_finger = nullptr;  // with the virtual panel: the mouse touches it
  std::map<int, QWidget*> m_controls;
  // While full screen: whether each control shows when the normal window returns.
  std::map<int, bool> m_shownAfterFullScreen;
  QButtonGroup* m_osGroup = nullptr;
  std::atomic<int> m_osChoice{1};
  std::vector<std::pair<int, QString>> m_menuEntries;
  QImage m_buffer;
  GuidanceLine m_guidance;
  bool m_ledFullScreen = false;  // the full-screen display is up for the LED setup
  QLabel* m_status = nullptr;
  Language m_language = Language::English;
  LinkState m_linkState = LinkState::NoPanel;
  std::atomic<bool> m_panelUsable{false};  // PanelUsable(m_linkState), for other threads
  QString m_linkNode;
  QString m_shortcutLine;  // what the status line says of the shortcut run; empty for nothing
  bool m_service = false;
  bool m_initialised = false;
  bool m_paintedOnce = false;
  bool m_fullScreen = false;
  // A full-screen display ended and no command came from the window since: boxes go on the
  // panel's screen, where the user still looks.
  bool m_boxesOnPanelScreen = false;
  // Calibrate was given while the panel was closed: the status line says when it opened it.
  bool m_calibrateOpens = false;
  bool m_commandsBlocked = false;
  // While blocked: the enabled state each control takes back.
  std::map<int, bool> m_enabledAfterBlock;
  QPointer<QMessageBox> m_endQuestion;
  // Where the normal window's client area was: restored as a client geometry, so the frame
  // returns to its place with or without a window manager.
  QRect m_normalGeometry;
  // How far right of their template places the controls lie (FitTitle), in the normal window.
  int m_controlShift = 0;
  std::atomic<bool> m_closing{false};
  bool m_closed = false;
  std::thread m_closer;

  SensorViewTap m_sensorViewTap;
  QPointer<SensorViewWindow> m_sensorView;
  QPointer<QMessageBox> m_sensorViewRefusal;
  bool m_sensorViewAsked = false;  // an opening was asked for and has no answer yet
  // The System check of --service, a child of the window.
  SystemCheck* m_systemCheck = nullptr;
};

}  // namespace quorix
