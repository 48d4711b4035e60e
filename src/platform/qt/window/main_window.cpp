#include "platform/qt/window/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <utility>

#include "app/dialog/control_ids.h"
#include "platform/qt/common/app_icon.h"
#include "platform/qt/common/log_categories.h"
#include "platform/qt/common/virtual_touch.h"
#include "platform/qt/displays/guidance_line.h"
#include "platform/qt/displays/guidance_texts.h"
#include "platform/qt/displays/panel_screen.h"
#include "platform/qt/displays/screen_pixels.h"
#include "platform/qt/displays/screen_texts.h"
#include "platform/qt/displays/target_painter.h"
#include "platform/qt/records/service_records.h"
#include "platform/qt/sensor_view/sensor_view_texts.h"
#include "platform/qt/sensor_view/sensor_view_window.h"
#include "platform/qt/system_check/system_check.h"
#include "platform/qt/window/dialog_controls.h"
#include "platform/qt/window/dialog_template.h"
#include "platform/qt/window/shortcut_guidance.h"
#include "platform/qt/window/status_texts.h"
#include "platform/qt/window/window_frame.h"
#include "platform/qt/window/window_texts.h"
#include "sim/virtual_link.h"

namespace quorix {
namespace {

constexpr Qt::WindowFlags NORMAL_WINDOW_FLAGS =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

QRect PrimaryScreenArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry()
                           : QRect(0, 0, NORMAL_WINDOW_WIDTH, NORMAL_WINDOW_HEIGHT);
}

void SetSensorViewButton(QPushButton& button, Language language) {
  button.setText(ViewTextFor(ViewText::Button, language));
  PlaceSensorViewButton(button, NORMAL_WINDOW_WIDTH);
}

// Where a box's buttons are on the desktop: what a finger must touch to answer it.
void LogBoxButtons(const QWidget& box) {
  if (!lcScreens().isDebugEnabled()) {
    return;
  }
  const QScreen* on = QGuiApplication::screenAt(box.geometry().center());
  const QString screen = on != nullptr ? on->name() : QStringLiteral("?");
  for (const QAbstractButton* button : box.findChildren<QAbstractButton*>()) {
    if (!button->isVisible()) {
      continue;
    }
    // Where Qt puts it on the desktop, and where in the box: under Wayland the compositor
    // places the box, and only the second is sure.
    const QPoint centre = button->mapToGlobal(button->rect().center());
    const QPoint inBox = button->mapTo(&box, button->rect().center());
    qCDebug(lcScreens).noquote() << QStringLiteral(
                                        "box on %1: button \"%2\" at %3,%4, %5,%6 in the box")
                                        .arg(screen, button->text())
                                        .arg(centre.x())
                                        .arg(centre.y())
                                        .arg(inBox.x())
                                        .arg(inBox.y());
  }
}

}  // namespace

MainWindow::MainWindow(DialogWorker& worker, sim::VirtualPanelLink* virtualPanel)
    : m_worker(worker), m_virtualPanel(virtualPanel) {
  setWindowIcon(AppIcon());
  // The paint covers every pixel: nothing is erased first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A dialog's frame: caption, system menu, minimise box; not resizable.
  setWindowFlags(NORMAL_WINDOW_FLAGS);
  CreateControls();
  m_status = new QLabel(this);
  m_status->setGeometry(STATUS_LINE_RECT);
  m_status->setWordWrap(true);
  m_status->setAlignment(Qt::AlignCenter);
  m_status->setAttribute(Qt::WA_TransparentForMouseEvents);
  UpdateStatusLine();
  setFixedSize(NORMAL_WINDOW_WIDTH, NORMAL_WINDOW_HEIGHT);
  PlaceCentred();
  if (m_virtualPanel != nullptr) {
    m_finger = new VirtualPanelFinger(*m_virtualPanel, *this);
  }
  // Called on the worker thread; the window repaints when the call arrives.
  m_worker.SetPublishedCallback([this] {
    QMetaObject::invokeMethod(
        this, [this] { PicturePublished(); }, Qt::QueuedConnection);
  });
  m_worker.SetSensorViewCallback([this](const SensorViewNotice& notice) {
    QMetaObject::invokeMethod(
        this, [this, notice] { SensorViewNoticed(notice); }, Qt::QueuedConnection);
  });
}

MainWindow::~MainWindow() {
  // The view is a window of its own that uses this window's tap: it goes first.
  delete m_sensorView.data();
  if (m_closer.joinable()) {
    m_closer.join();
  }
}

void MainWindow::CreateControls() {
  DialogControls controls = CreateDialogControls(*this);
  m_controls = std::move(controls.byId);
  m_osGroup = controls.osGroup;
  for (const ControlTemplate& t : MainDialogControls()) {
    if (t.kind == ControlKind::PushButton) {
      const int id = t.id;
      connect(static_cast<QPushButton*>(m_controls.at(id)), &QPushButton::clicked, this,
              [this, id] { RunCommand(id); });
    }
  }
  connect(m_osGroup, &QButtonGroup::idToggled, this,
          [this](int, bool) { m_osChoice.store(m_osGroup->checkedId()); });
  auto* sensorView = new QPushButton(this);
  sensorView->hide();
  m_controls[IDC_SENSOR_VIEW] = sensorView;
  connect(sensorView, &QPushButton::clicked, this, [this] { RunCommand(IDC_SENSOR_VIEW); });
  SetSensorViewButton(*sensorView, m_language);
  auto* hint = new QLabel(this);
  hint->hide();
  hint->setGeometry(SYSTEM_HINT_RECT);
  hint->setWordWrap(true);
  hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  hint->setAttribute(Qt::WA_TransparentForMouseEvents);
  hint->setText(GuidanceTextFor(GuidanceText::SystemChoice, m_language));
  m_controls[SYSTEM_HINT_ID] = hint;
  m_systemCheck = new SystemCheck(*this);
  m_systemCheck->SetPanelScreenName([this] {
    QScreen* screen = m_panelScreen != nullptr ? m_panelScreen->Target() : nullptr;
    return screen != nullptr ? screen->name().toStdString() : std::string();
  });
  m_controls[SYSTEM_CHECK_ID] = m_systemCheck->Button();
  m_controls[SYSTEM_CHECK_LINE_ID] = m_systemCheck->ResultLine();
  m_systemCheck->SetLanguage(m_language, sensorView->geometry());
}

void MainWindow::PlaceCentred() {
  const QRect area = PrimaryScreenArea();
  move(area.x() + area.width() / 2 - NORMAL_WINDOW_WIDTH / 2,
       area.y() + area.height() / 2 - NORMAL_WINDOW_HEIGHT / 2);
  m_normalGeometry = geometry();
}

void MainWindow::SetLanguage(Language language) {
  m_language = language;
  QWidget* sensorView = m_controls.at(IDC_SENSOR_VIEW);
  SetSensorViewButton(*static_cast<QPushButton*>(sensorView), language);
  sensorView->move(sensorView->x() + m_controlShift, sensorView->y());
  m_systemCheck->SetLanguage(language, sensorView->geometry());
  static_cast<QLabel*>(m_controls.at(SYSTEM_HINT_ID))
      ->setText(GuidanceTextFor(GuidanceText::SystemChoice, language));
  UpdateStatusLine();
}

void MainWindow::SetConnectionStatus(LinkState state, const QString& node) {
  m_linkState = state;
  m_linkNode = node;
  m_panelUsable.store(PanelUsable(state));
  UpdateStatusLine();
  if (std::exchange(m_calibrateOpens, false) && PanelUsable(state)) {
    m_status->setText(WindowTextFor(WindowText::CalibrateOpenedPanel, m_language));
  }
}

WatchedLink::Listener MainWindow::LinkListener() {
  return [this](LinkState state, const std::string& node) {
    QMetaObject::invokeMethod(
        this, [this, state, n = QString::fromStdString(node)] { SetConnectionStatus(state, n); },
        Qt::QueuedConnection);
  };
}

void MainWindow::UpdateStatusLine() {
  m_shortcutLine = ProcedureStatusLine(m_worker.Snapshot(), m_language);
  m_status->setText(!m_shortcutLine.isEmpty()
                        ? m_shortcutLine
                        : ConnectionStatusText(m_linkState, m_linkNode, m_language));
}

void MainWindow::FollowShortcutRun() {
  // Only a change of the run's line rewrites the status line: what else it says stays.
  if (ProcedureStatusLine(m_worker.Snapshot(), m_language) != m_shortcutLine) {
    UpdateStatusLine();
  }
}

void MainWindow::SetPanelScreen(PanelScreen* screens) {
  m_panelScreen = screens;
  connect(screens, &PanelScreen::ChosenScreenRemoved, this, [this] { PanelScreenRemoved(); });
}

void MainWindow::PanelScreenRemoved() {
  if (IsClosing()) {
    return;
  }
  // A run puts up its display from inside its command and reads as running only once the
  // command returns (the first step pauses and talks to the panel in between): the display, up
  // or on its way, is the surer sign. The worker takes the cancel after that command; with no
  // run it does nothing.
  m_worker.PostCommand(IDC_CANCEL_PROCEDURE);
  if (!m_fullScreen && !m_worker.Snapshot().procedureRunning) {
    return;
  }
  if (m_fullScreen) {
    setGeometry(m_panelScreen->Target()->geometry());
  }
  auto* box =
      new QMessageBox(QMessageBox::Warning, windowTitle(),
                      ScreenTextFor(ScreenText::ScreenGone, m_language), QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  PlaceBox(*box);
  box->open();
}

void MainWindow::EnableServiceMode() {
  m_service = true;
  if (m_initialised) {
    ShowServiceControls();
  }
}

void MainWindow::ShowServiceControls() {
  ShowMaintenanceControls(m_controls);
  m_controls.at(IDC_SENSOR_VIEW)->show();
  m_controls.at(SYSTEM_CHECK_ID)->show();
  m_controls.at(SYSTEM_CHECK_LINE_ID)->show();
  if (m_fullScreen) {
    HideControlsForFullScreen();
  }
}

void MainWindow::HideControlsForFullScreen() {
  for (const auto& [id, control] : m_controls) {
    if (!control->isHidden()) {
      m_shownAfterFullScreen[id] = true;
      control->hide();
    } else {
      m_shownAfterFullScreen.try_emplace(id, false);
    }
  }
}

void MainWindow::RestoreControlsAfterFullScreen() {
  for (const auto& [id, shown] : m_shownAfterFullScreen) {
    m_controls.at(id)->setVisible(shown);
  }
  m_shownAfterFullScreen.clear();
}

void MainWindow::PicturePublished() {
  // The initialisation's window operations were queued before this call: they are done.
  if (!m_initialised) {
    m_initialised = true;
    if (m_service) {
      ShowServiceControls();
    }
  }
  FollowShortcutRun();
  update();
}

void MainWindow::FollowLedCorners(bool shown, bool keepFullScreen) {
  // The LED setup points to the screen's corners: its arrows go to the corners of the full
  // screen, wherever the setup was started from.
  if (shown && !m_ledFullScreen) {
    m_ledFullScreen = true;
    if (!m_fullScreen) {
      ShowFullScreenMode();
    }
  } else if (!shown && m_ledFullScreen) {
    m_ledFullScreen = false;
    // A procedure that took over keeps its display.
    if (m_fullScreen && !keepFullScreen) {
      ShowNormalMode();
    }
  }
}

QWidget* MainWindow::Control(int controlId) const {
  const auto it = m_controls.find(controlId);
  return it != m_controls.end() ? it->second : nullptr;
}

void MainWindow::SetCaption(int controlId, const QString& text) {
  SetControlText(m_controls, controlId, text);
}

void MainWindow::SetControlVisible(int controlId, bool visible) {
  QWidget* control = Control(controlId);
  if (control == nullptr) {
    return;
  }
  if (controlId == IDC_OS_GROUP) {
    SetControlVisible(SYSTEM_HINT_ID, visible);
  }
  if (m_fullScreen) {
    // The full-screen display carries only what the procedure paints: the control shows when
    // the normal window returns.
    m_shownAfterFullScreen[controlId] = visible;
    return;
  }
  control->setVisible(visible);
}

void MainWindow::SetControlEnabled(int controlId, bool enabled) {
  QWidget* control = Control(controlId);
  if (control == nullptr) {
    return;
  }
  if (m_commandsBlocked) {
    // Takes effect when the block ends.
    m_enabledAfterBlock[controlId] = enabled;
    return;
  }
  control->setEnabled(enabled);
}

void MainWindow::SetCommandsBlocked(bool blocked) {
  if (blocked == m_commandsBlocked) {
    return;
  }
  m_commandsBlocked = blocked;
  for (const auto& [id, control] : m_controls) {
    if (blocked) {
      m_enabledAfterBlock[id] = control->isEnabled();
      control->setEnabled(false);
    } else {
      control->setEnabled(m_enabledAfterBlock[id]);
    }
  }
  if (!blocked) {
    m_enabledAfterBlock.clear();
  }
}

void MainWindow::ShowFullScreenMode() {
  if (!m_fullScreen) {
    if (isVisible()) {
      m_normalGeometry = geometry();
    }
    m_fullScreen = true;
    ShiftControls(0);
    HideControlsForFullScreen();
    m_status->hide();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    SetFrame(Qt::Window | Qt::FramelessWindowHint);
  }
  if (m_panelScreen != nullptr && m_panelScreen->Target() != nullptr) {
    // The window goes on the panel's screen before it goes full screen: X11 takes the place,
    // a Wayland compositor the screen (its output) of the window.
    setScreen(m_panelScreen->Target());
    setGeometry(m_panelScreen->Target()->geometry());
  } else {
    setGeometry(PrimaryScreenArea());
  }
  showFullScreen();
  raise();
  activateWindow();
  // A box that was already up without blocking anything (the end of the check) belonged to the
  // window as it was before its frame changed: shown again, it stays in front of the display.
  // (Hiding a modal box would end its event loop as if it were answered.)
  for (QDialog* box : findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (box->isVisible() && box->windowModality() == Qt::NonModal) {
      box->hide();
      box->show();
      box->raise();
      PlaceBox(*box);  // the window manager may have placed it anew
    }
  }
}

void MainWindow::SetFrame(Qt::WindowFlags flags) {
  QWindow* handle = windowHandle();
  if (PlatformPlacesWindows() && handle != nullptr && isVisible()) {
    overrideWindowFlags(flags);
    handle->setFlags(flags);
  } else {
    setWindowFlags(flags);
  }
}

void MainWindow::ShowNormalMode() {
  if (m_fullScreen) {
    m_fullScreen = false;
    // Back with its caption; from now on it carries a maximise box as well.
    SetFrame(NORMAL_WINDOW_FLAGS | Qt::WindowMaximizeButtonHint);
    setWindowState(Qt::WindowNoState);
    setFixedSize(m_normalGeometry.size());
    // Its screen may have gone while the display was up.
    if (!NormalPlaceOnAScreen(m_normalGeometry)) {
      m_normalGeometry.moveCenter(PrimaryScreenArea().center());
    }
    if (PlatformPlacesWindows()) {
      setGeometry(m_normalGeometry);
    }
    ShiftControls((m_normalGeometry.width() - NORMAL_WINDOW_WIDTH) / 2);
    RestoreControlsAfterFullScreen();
    m_status->show();
    m_boxesOnPanelScreen = true;
  }
  showNormal();
  FitTitle();
}

void MainWindow::FitTitle() {
  const QWindow* handle = windowHandle();
  if (m_fullScreen || handle == nullptr) {
    return;
  }
  const int width = TitleFitWidth(*handle, windowTitle(), NORMAL_WINDOW_WIDTH);
  if (width != this->width()) {
    setFixedSize(width, NORMAL_WINDOW_HEIGHT);
    m_normalGeometry.setSize(size());
    ShiftControls((width - NORMAL_WINDOW_WIDTH) / 2);
  }
}

void MainWindow::ShiftControls(int shift) {
  const int by = shift - std::exchange(m_controlShift, shift);
  if (by == 0) {
    return;
  }
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!child->isWindow()) {
      child->move(child->x() + by, child->y());
    }
  }
}

void MainWindow::Present() {
  // Hidden by QUIT, minimised, or behind other windows: back in the mode it is in, in front.
  if (m_fullScreen) {
    showFullScreen();
  } else if (isMinimized()) {
    showNormal();
  } else {
    show();
  }
  raise();
  activateWindow();
}

void MainWindow::AddMenuEntry(int id, const QString& text) {
  m_menuEntries.emplace_back(id, text);
}

std::vector<MainWindow::MenuItem> MainWindow::WindowMenu() const {
  // Nothing is opened or closed under a display or the check.
  const bool free = !m_commandsBlocked && !m_fullScreen;
  const bool open = m_panelUsable.load();
  std::vector<MenuItem> items{
      {IDC_OPEN_USB, WindowTextFor(WindowText::OpenUsbEntry, m_language), free && !open},
      {IDC_CLOSE_USB, WindowTextFor(WindowText::CloseUsbEntry, m_language), free && open}};
  for (const auto& [id, text] : m_menuEntries) {
    items.push_back({id, text, true});
  }
  return items;
}

QScreen* MainWindow::BoxScreen(bool onPanelScreen) const {
  if (!onPanelScreen && !m_fullScreen && !m_boxesOnPanelScreen) {
    return nullptr;
  }
  QScreen* target = m_panelScreen != nullptr ? m_panelScreen->Target() : nullptr;
  return target != nullptr ? target : QGuiApplication::primaryScreen();
}

void MainWindow::PlaceBox(QWidget& box, bool onPanelScreen) const {
  QPointer<QWidget> shown = &box;
  QScreen* target = BoxScreen(onPanelScreen);
  if (target == nullptr) {
    QTimer::singleShot(0, &box, [shown] {
      if (shown != nullptr) {
        LogBoxButtons(*shown);
      }
    });
    return;
  }
  // Placed now as well as it can be (so that Qt does not put it over the window first), then
  // centred exactly once it has its final size.
  const auto centre = [target](QWidget& w) {
    QRect place(QPoint(0, 0), w.frameGeometry().size());
    place.moveCenter(target->geometry().center());
    w.move(place.topLeft());
  };
  box.adjustSize();
  centre(box);
  QTimer::singleShot(0, &box, [shown, centre] {
    if (shown != nullptr) {
      centre(*shown);
      LogBoxButtons(*shown);
    }
  });
}

void MainWindow::AddControls(const std::map<int, QWidget*>& controls) {
  for (const auto& [id, control] : controls) {
    m_controls[id] = control;
    if (m_fullScreen) {
      m_shownAfterFullScreen[id] = !control->isHidden();
      control->hide();
    }
  }
}

void MainWindow::TriggerMenuEntry(int id) {
  if (id == IDC_OPEN_USB || id == IDC_CLOSE_USB) {
    RunCommand(id);
    return;
  }
  // The dialog's system command for About arrives at the worker as the About command.
  if (id == ABOUT_COMMAND_ID) {
    m_worker.PostCommand(IDM_ABOUT);
  }
  if (id == OPEN_RECORD_MENU_ID) {
    OpenLatestRecord(this, m_language);
  }
}

void MainWindow::RunCommand(int id) {
  RunCommand(id, nullptr);
}

void MainWindow::RunCommand(int id, std::shared_ptr<WorkerJob> job) {
  if (IsClosing()) {
    return;
  }
  if (id == IDC_CANCEL) {
    close();
    return;
  }
  if (id == IDC_SENSOR_VIEW) {
    OpenSensorView();
    return;
  }
  if (id == IDC_SHOW_WINDOW) {
    Present();
    return;
  }
  if (id == IDC_SERVICE_MODE) {
    EnableServiceMode();
    return;
  }
  if (id == IDC_IDENTIFY_SCREEN) {
    if (m_panelScreen != nullptr) {
      m_panelScreen->IdentifyByTouch(m_worker, m_virtualPanel, m_language);
    }
    return;
  }
  // A command from the window: the user looks at it again, and its boxes go over it.
  m_boxesOnPanelScreen = m_fullScreen;
  if (m_status->text() == WindowTextFor(WindowText::CalibrateOpenedPanel, m_language)) {
    UpdateStatusLine();  // what Calibrate said of the panel is past
  }
  m_calibrateOpens = id == IDC_CALIBRATE && !m_panelUsable.load();
  if (Dialog::NeedsPanel(id) && !m_panelUsable.load()) {
    // Nothing can come of it: the dialog is not asked (it would put up a display with no panel
    // behind it, or keep a record of nothing stored); the status line says why.
    m_status->setText(PanelNeededText(m_language));
    return;
  }
  if (m_panelScreen != nullptr && StartsFullScreenDisplay(id) && m_panelUsable.load() &&
      m_panelScreen->NeedsChoice() && !m_worker.Snapshot().procedureRunning) {
    // The targets go up on the panel's screen: it is asked for first.
    m_panelScreen->Ask(this, m_worker, m_virtualPanel, m_language,
                       [this, id, job] { RunCommand(id, job); });
    return;
  }
  if (id == IDC_SET_SYSTEM) {
    m_osChoice.store(m_osGroup->checkedId());
  }
  if (Dialog::StartsProcedure(id)) {
    emit ProcedureStarting();
  }
  if (job != nullptr) {
    m_worker.PostJob(std::move(job));
  } else {
    m_worker.PostCommand(id);
  }
}

std::string MainWindow::ControlRefusal(int id) const {
  if (Dialog::NeedsPanel(id) && !m_panelUsable.load()) {
    return "the panel is closed (quorix-ctl open-usb opens it)";
  }
  return {};
}

SensorViewWindow* MainWindow::SensorView() const {
  return m_sensorView.data();
}

QMessageBox* MainWindow::SensorViewRefusal() const {
  return m_sensorViewRefusal.data();
}

void MainWindow::OpenSensorView() {
  if (m_sensorView != nullptr) {
    m_sensorView->raise();
    m_sensorView->activateWindow();
    return;
  }
  if (!m_sensorViewAsked) {
    m_sensorViewAsked = true;
    m_worker.PostSensorView(SensorViewRequest::OpenProfiles);
  }
}

void MainWindow::SensorViewNoticed(const SensorViewNotice& notice) {
  if (IsClosing()) {
    return;
  }
  const bool asked = std::exchange(m_sensorViewAsked, false);
  if (asked && notice.kind == SensorViewNoticeKind::RefusedBusy) {
    if (m_sensorViewRefusal == nullptr) {
      auto* box =
          new QMessageBox(QMessageBox::Information, windowTitle(),
                          ViewTextFor(ViewText::RefusedBusy, m_language), QMessageBox::Ok, this);
      box->setAttribute(Qt::WA_DeleteOnClose);
      m_sensorViewRefusal = box;
      box->open();
    }
    return;
  }
  if (asked && notice.kind == SensorViewNoticeKind::Opened && m_sensorView == nullptr) {
    auto* view = new SensorViewWindow(m_worker, m_sensorViewTap, m_language, m_virtualPanel);
    view->setAttribute(Qt::WA_DeleteOnClose);
    m_sensorView = view;
    view->PlaceCentredOn(screen());
    view->show();
  }
  if (m_sensorView != nullptr) {
    m_sensorView->Notice(notice);
  }
}

void MainWindow::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = size() * ratio;
  if (m_buffer.size() != pixels) {
    m_buffer = QImage(pixels, QImage::Format_RGB32);
    m_buffer.setDevicePixelRatio(ratio);
  }
  {
    QPainter offscreen(&m_buffer);
    const PaintState state = m_worker.Snapshot();
    if (m_fullScreen) {
      // The dialog laid the targets out in device pixels (screen_pixels.h); the guidance line
      // keeps clear of them in the same pixels.
      PaintInDevicePixels(offscreen, ratio);
      PaintTargetDisplay(offscreen, pixels, state);
      m_guidance.Paint(offscreen, pixels, state, m_language);
    } else {
      // The normal window is an empty surface behind its controls: a target or arrow of a
      // display that has just ended (its last picture) is not left on it.
      offscreen.fillRect(QRect(QPoint(0, 0), size()), NORMAL_BACKGROUND);
    }
  }
  QPainter window(this);
  window.drawImage(0, 0, m_buffer);
  if (!m_paintedOnce) {
    m_paintedOnce = true;
    emit FirstPaint();
  }
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowTitleChange) {
    FitTitle();
  }
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The frame is made once the window is visible: measured after this event.
  QMetaObject::invokeMethod(
      this, [this] { FitTitle(); }, Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (m_closed) {
    event->accept();
    return;
  }
  event->ignore();
  BeginClose();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Esc leaves a running procedure; in the normal window it ends the program.
    if (m_worker.Snapshot().procedureRunning || m_fullScreen) {
      m_worker.PostCommand(IDC_CANCEL_PROCEDURE);
    } else {
      AskToEnd();
    }
    return;
  }
  if (event->key() == Qt::Key_F1) {
    TriggerMenuEntry(ABOUT_COMMAND_ID);
    return;
  }
  QWidget::keyPressEvent(event);
}

QMessageBox* MainWindow::EndQuestion() const {
  return m_endQuestion.data();
}

void MainWindow::AskToEnd() {
  // An Esc meant for a display that has just closed (a cancel, a run that ended a moment
  // before) must not end the program unasked; the close box still does at once.
  if (m_endQuestion != nullptr || IsClosing()) {
    return;
  }
  auto* box = new QMessageBox(QMessageBox::Question, windowTitle(),
                              WindowTextFor(WindowText::EndQuestion, m_language),
                              QMessageBox::Yes | QMessageBox::No, this);
  box->setDefaultButton(QMessageBox::No);
  box->setEscapeButton(QMessageBox::No);
  box->setAttribute(Qt::WA_DeleteOnClose);
  connect(box, &QMessageBox::finished, this, [this](int result) {
    if (result == QMessageBox::Yes) {
      close();
    }
  });
  m_endQuestion = box;
  PlaceBox(*box);
  box->open();
}

// The dialog's destruction runs on the worker, which may be waiting for a message box: the GUI
// thread keeps running its events meanwhile and closes any box that is open.
void MainWindow::BeginClose() {
  if (m_closing.exchange(true)) {
    return;
  }
  if (m_finger != nullptr) {
    m_finger->Stop();
  }
  hide();
  if (m_sensorView != nullptr) {
    m_sensorView->close();
  }
  for (QDialog* box : findChildren<QDialog*>()) {
    if (box->isVisible()) {
      box->reject();
    }
  }
  m_closer = std::thread([this] {
    m_worker.Close();
    QMetaObject::invokeMethod(
        this, [this] { FinishClose(); }, Qt::QueuedConnection);
  });
}

void MainWindow::FinishClose() {
  if (m_closer.joinable()) {
    m_closer.join();
  }
  m_closed = true;
  emit Closed();
  QCoreApplication::quit();
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (IsClosing()) {
    return;
  }
  QMenu menu(this);
  for (const MenuItem& item : WindowMenu()) {
    QAction* action = menu.addAction(item.text);
    action->setData(item.id);
    action->setEnabled(item.enabled);
    if (item.id == IDC_CLOSE_USB) {
      menu.addSeparator();
    }
  }
  if (const QAction* chosen = menu.exec(event->globalPos())) {
    TriggerMenuEntry(chosen->data().toInt());
  }
}

}  // namespace quorix
