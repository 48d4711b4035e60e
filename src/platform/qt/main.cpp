// Quorix on the desktop: one instance, the panel (or the virtual panel), the dialog's worker and
// its window.
#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <clocale>
#include <cstdio>

#include "app/dialog_worker.h"
#include "app/texts.h"
#include "platform/qt/app_icon.h"
#include "platform/qt/display_text.h"
#include "platform/qt/launch_options.h"
#include "platform/qt/main_window.h"
#include "platform/qt/panel_connection.h"
#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/single_instance.h"

namespace {

// Saves what the screen shows, then closes the window as the user would.
void ScheduleScreenshot(quorix::MainWindow& window, const QString& file, int delayMs) {
  QTimer::singleShot(delayMs, &window, [&window, file] {
    QPixmap shot;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      shot = screen->grabWindow(0);
    }
    if (shot.isNull()) {
      shot = window.grab();
    }
    if (!shot.save(file)) {
      std::fprintf(stderr, "quorix: cannot save %s\n", qPrintable(file));
    }
    window.close();
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt takes the environment's locale; numbers in files and texts are always written the C way
  // ("diff=236.000000", "V2.07").
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("Quorix"));
  QApplication::setApplicationDisplayName(QStringLiteral("Quorix"));
  // The program ends when the dialog is closed, not when its window is hidden (Quit).
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(quorix::AppIcon());
  const quorix::LaunchOptions options = quorix::ParseLaunchOptions(QApplication::arguments());

  quorix::SingleInstanceGuard instance;
  if (!instance.Acquire()) {
    QMessageBox::warning(nullptr, QApplication::applicationDisplayName(),
                         quorix::ToDisplayText(quorix::Text(quorix::TextId::SingleInstance, 0)));
    return 0;
  }

  quorix::PanelConnection panel(options.virtualPanel);
  quorix::QtDialogHost host;
  const bool unattended = !options.screenshotFile.isEmpty();
  if (unattended) {
    host.AnswerAutomatically(true);
  }
  quorix::DialogWorker worker(panel.Link(), host);
  quorix::MainWindow window(worker, panel.VirtualPanel());
  host.AttachWindow(&window);

  worker.Start();
  panel.Connect(worker);
  window.show();
  for (int id : options.commands) {
    window.RunCommand(id);
  }
  if (unattended) {
    ScheduleScreenshot(window, options.screenshotFile, options.screenshotDelayMs);
  }

  const int status = QApplication::exec();
  // Closing the window has run the dialog's destruction; this only makes sure of it.
  worker.Close();
  panel.Disconnect();
  return status;
}
