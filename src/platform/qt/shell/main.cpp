// Quorix on the desktop: one instance per user, the panel (or the virtual panel), the dialog's
// worker, its window, and the control socket of quorix-ctl.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/sensor_view/recording.h"
#include "app/texts/record_texts.h"
#include "app/texts/texts.h"
#include "app/worker/dialog_worker.h"
#include "platform/control/control_socket.h"
#include "platform/control/restore_service.h"
#include "platform/panel_connection.h"
#include "platform/qt/check/verification_controller.h"
#include "platform/qt/check/verification_demo.h"
#include "platform/qt/check/verification_record_link.h"
#include "platform/qt/displays/panel_screen.h"
#include "platform/qt/records/service_records.h"
#include "platform/qt/records/visit_fields.h"
#include "platform/qt/sensor_view/sensor_view_texts.h"
#include "platform/qt/sensor_view/sensor_view_window.h"
#include "platform/qt/shell/app_setup.h"
#include "platform/qt/shell/compositor_frames.h"
#include "platform/qt/shell/control_bridge.h"
#include "platform/qt/shell/launch_options.h"
#include "platform/qt/shell/restore_start.h"
#include "platform/qt/shell/single_instance.h"
#include "platform/qt/shell/trace_log.h"
#include "platform/qt/window/display_text.h"
#include "platform/qt/window/main_window.h"
#include "platform/qt/window/qt_dialog_host.h"
#include "platform/qt/window/window_frame.h"
#include "sim/own_geometry.h"
#include "sim/panel_config.h"
#include "sim/virtual_link.h"

namespace {

// Saves what the screen (or only the window: the sensor view when it is open) shows, then closes
// the window as the user would.
void ScheduleScreenshot(QWidget& window, const QString& file, int delayMs, bool windowOnly) {
  QTimer::singleShot(delayMs, &window, [&window, file, windowOnly] {
    QPixmap shot;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!windowOnly && screen != nullptr) {
      shot = screen->grabWindow(0);
    }
    if (shot.isNull()) {
      QWidget* shown = &window;
      if (auto* main = qobject_cast<quorix::MainWindow*>(&window);
          main != nullptr && main->SensorView() != nullptr) {
        shown = main->SensorView();
      }
      shot = shown->grab();
    }
    if (!shot.save(file)) {
      std::fprintf(stderr, "quorix: cannot save %s\n", qPrintable(file));
    }
    window.close();
  });
}

// For start-up timing: the wall-clock time of the first paint, then the program ends.
void ReportFirstPaintAndClose(quorix::MainWindow& window) {
  QObject::connect(&window, &quorix::MainWindow::FirstPaint, &window, [&window] {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf(
        "first-paint-ns %lld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
    QTimer::singleShot(0, &window, [&window] { window.close(); });
  });
}

// True when the command line asks for the help text or the version, which need no display.
bool AsksForHelp(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--help" || arg == "-h" || arg == "--help-all" || arg == "-?" ||
        arg == "--version" || arg == "-v") {
      return true;
    }
  }
  return false;
}

// quorix --sensor-view FILE: the sensor view alone, playing a recording; no panel is touched.
int ShowRecording(const quorix::LaunchOptions& options, quorix::Language language) {
  QFile file(options.sensorViewFile);
  if (!file.open(QIODevice::ReadOnly)) {
    const QString text = quorix::ViewTextFor(quorix::ViewText::RecordingUnreadable, language)
                             .arg(options.sensorViewFile);
    std::fprintf(stderr, "quorix: %s\n", qPrintable(text));
    if (options.screenshotFile.isEmpty()) {
      QMessageBox::warning(nullptr, QApplication::applicationDisplayName(), text);
    }
    return 1;
  }
  const QByteArray text = file.readAll();
  quorix::SensorViewWindow view(quorix::ParseRecording(std::string_view(text.data(), text.size())),
                                options.sensorViewFile, language);
  view.PlaceCentredOn(nullptr);
  view.show();
  if (!options.screenshotFile.isEmpty()) {
    ScheduleScreenshot(view, options.screenshotFile, options.screenshotDelayMs, true);
  }
  QObject::connect(&view, &quorix::SensorViewWindow::Ended, [] { QCoreApplication::quit(); });
  return QApplication::exec();
}

// On the virtual panel the LED setup reads the virtual panel's own geometry file (written into
// `dir`), unless the current directory holds one: the demo's setup then measures the panel it
// shows.
void UseVirtualPanelGeometry(quorix::DialogWorker& worker, const QTemporaryDir& dir) {
  const QString name = QString::fromUtf8(quorix::GEOMETRY_FILE_NAME);
  if (QFileInfo::exists(name) || !dir.isValid()) {
    return;
  }
  QFile file(dir.filePath(name));
  const std::string text = quorix::sim::GeometryFileText(quorix::sim::DemoPanelConfig());
  if (file.open(QIODevice::WriteOnly) &&
      file.write(text.data(), static_cast<qint64>(text.size())) ==
          static_cast<qint64>(text.size())) {
    file.close();
    worker.SetGeometryFile(file.fileName().toStdString());
  }
}

// --touch: the virtual panel is touched later, as a finger would.
void ScheduleTouch(const quorix::LaunchOptions& options, quorix::MainWindow& window,
                   quorix::sim::VirtualPanelLink* panel) {
  if (!options.touch || panel == nullptr) {
    return;
  }
  QTimer::singleShot(options.touchDelayMs, &window, [options, panel] {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen != nullptr ? screen->size() : QSize(1920, 1080);
    panel->SetScreenTouch(true, options.touchX, options.touchY, size.width(), size.height());
  });
}

// Takes the user's single-instance lock. When another copy of the user runs, hands this start's
// options to it (its window comes to the front) and returns false; only when that copy cannot
// be reached, says so first. A lock that cannot be used at all does not keep the program from
// starting.
bool StartsAsOnlyInstance(quorix::SingleInstanceGuard& instance,
                          const quorix::LaunchOptions& options, const std::string& directory) {
  switch (instance.Acquire()) {
    case quorix::InstanceLock::Acquired:
      return true;
    case quorix::InstanceLock::Unavailable:
      std::fprintf(stderr, "quorix: starting without the single-instance lock: %s\n",
                   instance.Problem().c_str());
      return true;
    case quorix::InstanceLock::HeldByAnother:
      break;
  }
  if (!quorix::HandOver(directory, quorix::HandOverRequests(options.service, options.commands))) {
    QMessageBox::warning(nullptr, QApplication::applicationDisplayName(),
                         quorix::ToDisplayText(quorix::Text(quorix::TextId::SingleInstance,
                                                            quorix::Language::English)));
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (AsksForHelp(argc, argv)) {
    // The help's usage line names the program as a user types it, not the path it ran from.
    char name[] = "quorix";
    std::vector<char*> arguments(argv, argv + argc);
    arguments[0] = name;
    int count = argc;
    QCoreApplication core(count, arguments.data());
    quorix::ParseLaunchOptions(QCoreApplication::arguments());  // prints the help and ends
    return 0;
  }
  QApplication app(argc, argv);
  // Qt takes the environment's locale; numbers in files and texts are always written the C way
  // ("diff=236.000000", "V2.07").
  std::setlocale(LC_NUMERIC, "C");
  quorix::SetUpApplication();
  quorix::LeaveFramesToTheCompositor();
  quorix::FitDialogTitles();
  const quorix::LaunchOptions options = quorix::ParseLaunchOptions(QApplication::arguments());
  quorix::QtDialogHost host;
  const auto qtTranslation = quorix::InstallQtTranslation(host.Language());
  if (!options.sensorViewFile.isEmpty()) {
    return ShowRecording(options, host.Language());
  }
  if (!options.pdfRecord.isEmpty()) {
    std::string error;
    if (!quorix::RewriteRecordPdf(options.pdfRecord.toStdString(), host.Language(), error)) {
      std::fprintf(stderr, "quorix: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }

  const std::string controlDirectory = quorix::ControlDirectory();
  const quorix::RestoreStart restore =
      quorix::PrepareRestore(options, controlDirectory, host.Language());
  if (restore.exitStatus >= 0) {
    return restore.exitStatus;
  }
  quorix::SingleInstanceGuard instance(controlDirectory);
  if (!StartsAsOnlyInstance(instance, options, controlDirectory)) {
    return 0;
  }

  quorix::PanelScreen panelScreen([&host](QScreen* screen) { host.UseScreen(screen); });
  if (!options.screenName.isEmpty() && !panelScreen.ChooseByName(options.screenName)) {
    std::fprintf(stderr, "quorix: no screen is called %s; the screens are:\n%s",
                 qPrintable(options.screenName), qPrintable(quorix::PanelScreen::ListScreens()));
    return 2;
  }

  quorix::PanelConnection panel(options.panel);
  const bool unattended = !options.screenshotFile.isEmpty() || options.exitAfterFirstPaint;
  if (unattended) {
    host.AnswerAutomatically(true);
  }
  quorix::RecordScreenSource recordScreen;
  recordScreen.Follow(panelScreen.Target());
  QObject::connect(&panelScreen, &quorix::PanelScreen::TargetChanged, [&recordScreen](QScreen* s) {
    recordScreen.Follow(s != nullptr ? s : QGuiApplication::primaryScreen());
  });
  quorix::RecordVisitSource recordVisit;
  recordVisit.Set({options.site.toStdString(), options.technician.toStdString()});
  const auto records =
      quorix::MakeApplicationRecordSink(recordScreen, recordVisit, host.Language());
  quorix::LatestNinePointRecord latestNinePoint(*records, host.Language());
  quorix::TraceLog traceLog;  // outlives the worker, which calls it
  quorix::DialogWorker worker(panel.Link(), host);
  worker.SetRecordSink(records.get());
  if (quorix::TraceLog::Wanted()) {
    worker.SetProcedureTrace(&traceLog);
  }
  std::optional<QTemporaryDir> virtualGeometry;
  if (panel.VirtualPanel() != nullptr) {
    UseVirtualPanelGeometry(worker, virtualGeometry.emplace());
  }
  quorix::MainWindow window(worker, panel.VirtualPanel());
  host.AttachWindow(&window);
  window.SetPanelScreen(&panelScreen);
  window.SetLanguage(host.Language());
  window.AddControls(quorix::CreateVisitFields(window, recordVisit, host.Language()));
  window.AddMenuEntry(quorix::OPEN_RECORD_MENU_ID,
                      QString::fromUtf8(quorix::OpenRecordMenuText(host.Language())));
  window.SetConnectionStatus(panel.InitialState(), QString());
  panel.SetListener(window.LinkListener());
  if (options.service) {
    window.EnableServiceMode();
  }
  quorix::VerificationController verification(worker, window, panel.VirtualPanel(),
                                              options.verification, host.Language());
  verification.SetScreenSource([&panelScreen] { return panelScreen.Target(); });
  host.OnNinePointStored([&verification](const auto& sets) { verification.NinePointStored(sets); });
  verification.SetResultListener([&latestNinePoint, &window](const auto& result, bool) {
    latestNinePoint.AttachVerification(result, &window);
  });
  verification.SetAbandonedListener(
      [&latestNinePoint, &window] { latestNinePoint.MarkAbandoned(&window); });
  verification.SetMapListener(
      [&latestNinePoint](const quorix::RecordDesktopMap& map) { latestNinePoint.NoteMap(map); });
  quorix::ControlServer control;
  quorix::ServeRestoreRequests(control, worker);
  const std::string controlProblem =
      quorix::ServeControlRequests(control, window, controlDirectory);
  if (!controlProblem.empty()) {
    std::fprintf(stderr, "quorix: no control socket for quorix-ctl: %s\n", controlProblem.c_str());
  }

  worker.Start();
  panel.Connect(worker, &window.SensorViewReports());
  if (restore.job) {
    worker.PostJob(restore.job);
  }
  window.show();
  for (int id : options.commands) {
    window.RunCommand(id);
  }
  if (!options.screenshotFile.isEmpty()) {
    ScheduleScreenshot(window, options.screenshotFile, options.screenshotDelayMs,
                       options.screenshotWindowOnly);
  }
  ScheduleTouch(options, window, panel.VirtualPanel());
  if (options.verification.demo) {
    quorix::StartVerificationDemo(verification);
  }
  if (options.exitAfterFirstPaint) {
    ReportFirstPaintAndClose(window);
  }

  const int status = QApplication::exec();
  control.Stop();
  // Closing the window has run the dialog's destruction; this only makes sure of it.
  worker.Close();
  panel.Disconnect();
  return status;
}
