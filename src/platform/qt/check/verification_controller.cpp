#include "platform/qt/check/verification_controller.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QThreadPool>
#include <utility>

#include "app/dialog/control_ids.h"
#include "platform/qt/check/verification_texts.h"
#include "platform/qt/common/virtual_touch.h"
#include "platform/qt/window/main_window.h"
#include "platform/qt/window/window_texts.h"
#include "platform/stack/stack_scan.h"
#include "sim/virtual_link.h"

namespace quorix {
namespace {

VerificationSetup SetupFor(const QScreen* screen, double tolerancePx, Language language) {
  VerificationSetup setup;
  setup.tolerancePx = tolerancePx;
  setup.language = language;
  if (screen != nullptr) {
    setup.screen = screen->geometry().size();
    const QSizeF mm = screen->physicalSize();
    if (mm.width() > 0 && mm.height() > 0) {
      setup.mmPerPixelX = mm.width() / setup.screen.width();
      setup.mmPerPixelY = mm.height() / setup.screen.height();
    }
  }
  return setup;
}

QString StackCheckLines(const StackScan& run, Language language) {
  if (!run.panelFound) {
    return VerificationTextFor(VerificationText::StackNoPanel, language);
  }
  if (run.findings.empty()) {
    return VerificationTextFor(VerificationText::StackNothingFound, language);
  }
  QString text = VerificationTextFor(VerificationText::StackFindings, language)
                     .arg(static_cast<qsizetype>(run.findings.size()));
  for (const StackFinding& f : run.findings) {
    text += QStringLiteral("\n%1\n  set in: %2\n  to undo: %3")
                .arg(QString::fromStdString(f.what), QString::fromStdString(f.where),
                     QString::fromStdString(f.undo));
  }
  return text;
}

}  // namespace

VerificationController::VerificationController(DialogWorker& worker, MainWindow& window,
                                               sim::VirtualPanelLink* virtualPanel,
                                               const VerificationOptions& options,
                                               Language language)
    : m_worker(worker),
      m_window(window),
      m_virtualPanel(virtualPanel),
      m_options(options),
      m_language(language) {
  // A procedure started meanwhile (from quorix-ctl: the window takes no command while the
  // check is up) takes the screen: the check gives way.
  connect(&m_window, &MainWindow::ProcedureStarting, this, [this] { GiveWay(); });
}

VerificationController::~VerificationController() {
  delete m_display.data();
}

void VerificationController::NinePointStored(const std::array<CoefficientSet, 4>& sets) {
  if (!m_options.enabled) {
    return;
  }
  QMetaObject::invokeMethod(
      this, [this, sets] { Start(sets); }, Qt::QueuedConnection);
}

void VerificationController::SetResultListener(
    std::function<void(const VerificationResult&, bool)> listener) {
  m_listener = std::move(listener);
}

void VerificationController::SetAbandonedListener(std::function<void()> listener) {
  m_abandoned = std::move(listener);
}

void VerificationController::SetScreenSource(std::function<QScreen*()> source) {
  m_screen = std::move(source);
}

void VerificationController::SetScan(std::function<StackScan(const std::string&)> scan) {
  m_scan = std::move(scan);
}

void VerificationController::SetMap(std::function<MapOutcome(const std::string&)> map) {
  m_map = std::move(map);
}

void VerificationController::SetMapListener(std::function<void(const RecordDesktopMap&)> listener) {
  m_mapListener = std::move(listener);
}

std::string VerificationController::DisplayScreenName() const {
  const VerificationWindow* display = m_display;
  return display != nullptr && display->screen() != nullptr
             ? display->screen()->name().toStdString()
             : std::string();
}

void VerificationController::Start(std::optional<std::array<CoefficientSet, 4>> sets) {
  delete m_display.data();
  m_sets = sets;
  QScreen* screen = m_screen ? m_screen() : nullptr;
  if (screen == nullptr) {
    screen = QGuiApplication::primaryScreen();
  }
  const VerificationSetup setup = SetupFor(screen, m_options.tolerancePx, m_language);
  const int w = setup.screen.width();
  const int h = setup.screen.height();
  VerificationWindow::Predictor predictor = [this, sets, w, h]() -> std::optional<ScreenPointD> {
    const TouchSample sample = m_worker.LatestTouches();
    if (!sets || sample.count < 1) {
      return std::nullopt;
    }
    return PredictScreenPoint(*sets, sample.points.x1, sample.points.y1, w, h);
  };
  VerificationWindow::DesktopPoint desktop;
  if (m_virtualPanel != nullptr) {
    desktop = [panel = m_virtualPanel, w, h](ScreenPointD at) -> std::optional<ScreenPointD> {
      sim::PointD out;
      if (!panel->ReportedPoint(at.x, at.y, w, h, out)) {
        return std::nullopt;
      }
      return ScreenPointD{out.x, out.y};
    };
  }
  auto* display = new VerificationWindow(setup, std::move(predictor), std::move(desktop));
  m_display = display;
  display->setAttribute(Qt::WA_DeleteOnClose);
  display->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  if (m_virtualPanel != nullptr) {
    new VirtualPanelFinger(*m_virtualPanel, *display);
  }
  connect(display, &VerificationWindow::Accepted, this, [this] { End(true, false); });
  connect(display, &VerificationWindow::CalibrateAgain, this, [this] { End(false, true); });
  connect(display, &VerificationWindow::Cancelled, this, [this] { End(false, false); });
  connect(display, &VerificationWindow::StackCheckWanted, this, [this] { RunStackCheck(); });
  connect(display, &VerificationWindow::MapWanted, this, [this] { MapToDisplayScreen(); });
  if (screen != nullptr) {
    display->setGeometry(screen->geometry());
  }
  // One thing at a time: the normal window (on another screen, maybe) takes no command while
  // the check is up.
  m_window.SetCommandsBlocked(true);
  m_blockingDisplay = display;
  // Unblocked when the check that blocked it is gone and no other took its place. Only plain
  // pointers are compared here: the display is half destroyed when it says so. The connection
  // ends with the controller; the window is looked at only while it is there.
  const QObject* const shown = display;
  QPointer<QObject> window = &m_window;
  connect(display, &QObject::destroyed, this, [this, shown, window] {
    if (m_blockingDisplay != nullptr && m_blockingDisplay != shown) {
      return;  // a newer check is up
    }
    m_blockingDisplay = nullptr;
    if (!window.isNull()) {
      m_window.SetCommandsBlocked(false);
    }
  });
  display->showFullScreen();
  display->raise();
  display->activateWindow();
}

void VerificationController::End(bool accepted, bool again) {
  VerificationWindow* display = m_display;
  if (display == nullptr) {
    return;
  }
  // Gone from now on (its deletion follows): a command that End runs finds no check up.
  m_display = nullptr;
  m_blockingDisplay = nullptr;
  if (m_listener && display->State().State() == VerificationState::Finished) {
    m_listener(display->State().Result(), accepted);
  }
  display->close();
  if (again) {
    m_window.RunCommand(IDC_NINE_POINT_STEP);
  }
}

void VerificationController::GiveWay() {
  VerificationWindow* display = m_display;
  if (display == nullptr) {
    return;
  }
  if (display->State().State() == VerificationState::Finished) {
    // Its results were up: they are kept as they are.
    End(false, false);
    return;
  }
  m_display = nullptr;
  m_blockingDisplay = nullptr;
  display->close();
  if (m_abandoned) {
    m_abandoned();
  }
  // Said where the check was, over the procedure that took its place.
  auto* box = new QMessageBox(QMessageBox::Information, m_window.windowTitle(),
                              WindowTextFor(WindowText::CheckAbandoned, m_language),
                              QMessageBox::Ok, &m_window);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  m_window.PlaceBox(*box, true);
  box->show();
}

void VerificationController::RunStackCheck() {
  QPointer<VerificationWindow> display = m_display;
  const Language language = m_language;
  // The display is on the panel's screen: the desktop's mapping is checked against it.
  const std::string screen = DisplayScreenName();
  std::function<StackScan(const std::string&)> scan = m_scan;
  // The check talks to udev, X11 and gsettings: off the GUI thread, its answer queued back.
  QThreadPool::globalInstance()->start([display, language, screen, scan] {
    const QString text = StackCheckLines(scan ? scan(screen) : ScanStack(screen), language);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [display, text] {
          if (display != nullptr) {
            display->ShowStackCheck(text);
          }
        },
        Qt::QueuedConnection);
  });
}

namespace {

// What a scan says of the desktop's mapping, one line each: its findings, or what is right.
std::vector<std::string> MappingLines(const StackScan& scan) {
  std::vector<std::string> lines;
  for (const StackFinding& f : scan.findings) {
    lines.push_back(f.what);
  }
  if (lines.empty()) {
    lines = scan.right;
  }
  return lines;
}

// quorix-ctl beside this program when it is there (the entry that maps again at log-in runs it).
std::string CtlProgram() {
  const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/quorix-ctl");
  return QFileInfo(beside).isExecutable() ? beside.toStdString() : std::string("quorix-ctl");
}

}  // namespace

void VerificationController::MapToDisplayScreen() {
  QPointer<VerificationWindow> display = m_display;
  if (display == nullptr) {
    return;
  }
  const Language language = m_language;
  const std::string screen = DisplayScreenName();
  std::function<StackScan(const std::string&)> scan = m_scan;
  if (!scan) {
    scan = [](const std::string& name) { return ScanStack(name); };
  }
  std::function<MapOutcome(const std::string&)> map = m_map;
  if (!map) {
    map = [ctl = CtlProgram()](const std::string& name) {
      return MapTouches(
          {name.empty() ? std::nullopt : std::optional<std::string>(name), true, ctl});
    };
  }
  display->ShowMapLine(VerificationTextFor(VerificationText::Mapping, language), true);
  QPointer<VerificationController> self = this;
  QThreadPool::globalInstance()->start([self, display, language, screen, scan, map] {
    RecordDesktopMap record;
    record.screen = screen;
    record.before = MappingLines(scan(screen));
    const MapOutcome outcome = map(screen);
    record.set = outcome.lines;
    record.after = MappingLines(scan(screen));
    QString why;
    if (outcome.status != MAP_DONE) {
      const std::vector<std::string>& said =
          outcome.errors.empty() ? outcome.lines : outcome.errors;
      why = QString::fromStdString(said.empty() ? std::string() : said.front());
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, display, language, record, done = outcome.status == MAP_DONE, why] {
          if (self == nullptr || display == nullptr || self->m_display != display) {
            return;  // the check ended meanwhile
          }
          if (!done) {
            display->ShowMapLine(
                VerificationTextFor(VerificationText::MapFailed, language).arg(why), false);
            return;
          }
          if (self->m_mapListener) {
            self->m_mapListener(record);
          }
          // The check runs again by itself, on the same sets.
          self->Start(self->m_sets);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace quorix
