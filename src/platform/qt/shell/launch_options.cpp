/*
 * Turns the argument list into a LaunchOptions value. The options are declared and registered
 * first, the verification options by their own helper, then the whole line is parsed in one go and
 * the values are read back. Numbers arrive as text and are converted here; a bad one ends the
 * process through Refuse, so a caller that gets a result back has no parse error to handle.
 */
#include "platform/qt/shell/launch_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "base/version.h"
#include "records/service_record.h"

namespace quorix {
namespace {

// Ends the process with status 1. std::exit does not unwind the stack, so the callers' local
// objects are not destroyed; the attribute lets callers go on without a return after the call.
[[noreturn]] void Refuse(const QString& message) {
  std::fprintf(stderr, "%s\n", qPrintable(message));
  std::exit(1);
}

// Takes the option by value, so a temporary can be passed in and its flagged copy handed back. The
// flag affects the help listing alone; the option is parsed like the others.
QCommandLineOption Hidden(QCommandLineOption option) {
  option.setFlags(QCommandLineOption::HiddenFromHelp);
  return option;
}

}  // namespace

LaunchOptions ParseLaunchOptions(const QStringList& arguments) {
  QCommandLineParser parser;
  // Must come before process(), which prints this version and ends when --version is given.
  QCoreApplication::setApplicationVersion(QString::fromLatin1(APP_VERSION_TEXT));
  parser.setApplicationDescription(QStringLiteral("Calibration utility for optical touch panels"));
  parser.addHelpOption();
  parser.addVersionOption();
  // The option objects stay as locals because isSet and value take them as keys further down,
  // which spares repeating the names as strings.
  const QCommandLineOption virtualPanel(
      QStringLiteral("virtual-panel"),
      QStringLiteral("Calibrate the virtual panel with the mouse, even when a panel is attached."));
  const QCommandLineOption demo(
      QStringLiteral("demo"),
      QStringLiteral("Use the virtual panel when no panel is attached (the demo)."));
  const QCommandLineOption service(
      QStringLiteral("service"),
      QStringLiteral("Show the maintenance buttons: LED parameter setup, touch output switch, "
                     "parameter display, fine tune, nine-point step, shortcut areas."));
  const QCommandLineOption sensorView(
      QStringLiteral("sensor-view"),
      QStringLiteral("Show a recording of quorix-record in the sensor view (offline)."), "file");
  const QCommandLineOption screen(
      QStringLiteral("screen"),
      QStringLiteral("The screen that carries the panel, by its name (such as HDMI-1); without "
                     "it, Quorix asks when more than one screen is connected."),
      "name");
  const QCommandLineOption touch = Hidden(QCommandLineOption(
      QStringLiteral("touch"), QStringLiteral("Touch the virtual panel later."), "x,y,ms"));
  const QCommandLineOption command =
      Hidden(QCommandLineOption(QStringLiteral("command"), QStringLiteral("Run a command."), "id"));
  const QCommandLineOption screenshot = Hidden(QCommandLineOption(
      QStringLiteral("screenshot"), QStringLiteral("Save a screenshot and quit."), "file"));
  const QCommandLineOption delay = Hidden(QCommandLineOption(
      QStringLiteral("screenshot-delay"), QStringLiteral("Milliseconds before it."), "ms"));
  const QCommandLineOption windowOnly = Hidden(QCommandLineOption(
      QStringLiteral("screenshot-window"), QStringLiteral("Only the window in the screenshot.")));
  const QCommandLineOption firstPaint = Hidden(QCommandLineOption(
      QStringLiteral("exit-after-first-paint"), QStringLiteral("Time the start and end.")));
  const QCommandLineOption restore(
      QStringLiteral("restore"),
      QStringLiteral("Put back into the panel what a service record says was stored, after a "
                     "question naming its date, panel and screen."),
      "record");
  const QCommandLineOption before(
      QStringLiteral("before"),
      QStringLiteral("With --restore: the state before the record's fine tune or LED setup."));
  const QCommandLineOption force(
      QStringLiteral("force"),
      QStringLiteral("With --restore: restore a record of another panel (another serial)."));
  // An option has to be added before process() runs, which treats an unregistered one as an error
  // and ends the program.
  parser.addOptions({virtualPanel, demo, service, sensorView, command, screenshot, delay,
                     windowOnly, firstPaint, touch, screen});
  AddVerificationOptions(parser);
  const QCommandLineOption site(
      QStringLiteral("site"),
      QStringLiteral("Where the panel is (customer, address, room), for the service records."),
      "name");
  const QCommandLineOption technician(
      QStringLiteral("technician"),
      QStringLiteral("Who calibrates the panel, for the service records."), "name");
  const QCommandLineOption pdf(
      QStringLiteral("pdf"),
      QStringLiteral("Write the PDF of a nine-point run's service record again, in the desktop's "
                     "language, beside the record; then end."),
      "record");
  parser.addOptions({restore, before, force, site, technician, pdf});
  // Ends the program itself after help, version or a parse error, so the code below sees a line
  // that parsed.
  parser.process(arguments);

  LaunchOptions options;
  // --virtual-panel wins when both are given; with neither, the default of the struct stays.
  if (parser.isSet(virtualPanel)) {
    options.panel = PanelChoice::Virtual;
  } else if (parser.isSet(demo)) {
    options.panel = PanelChoice::VirtualWhenAbsent;
  }
  options.service = parser.isSet(service);
  options.verification = ReadVerificationOptions(parser);
  options.screenshotWindowOnly = parser.isSet(windowOnly);
  options.exitAfterFirstPaint = parser.isSet(firstPaint);
  for (const QString& value : parser.values(command)) {
    bool ok = false;
    // Base 0 follows the C notation: 16 gives 16, 0x10 gives 16 and 010 gives 8.
    const int id = value.toInt(&ok, 0);
    if (!ok) {
      Refuse(QStringLiteral("--command takes a number: ") + value);
    }
    options.commands.push_back(id);
  }
  // value() gives an empty string for an option that was not given, and main takes an empty file
  // or screen name as not asked for.
  options.screenshotFile = parser.value(screenshot);
  options.sensorViewFile = parser.value(sensorView);
  options.screenName = parser.value(screen);
  if (parser.isSet(touch)) {
    const QStringList parts = parser.value(touch).split(QLatin1Char(','));
    // "40,30,500" has three parts and gives x 40, y 30 and 500 ms. "40,30" has two, so the loop
    // does not run and parts is not read past its end; "40,-1,500" stops at the second value. All
    // three cases end in the one check after the loop.
    bool ok = parts.size() == 3;
    int values[3] = {0, 0, 0};
    for (int i = 0; ok && i < 3; ++i) {
      values[i] = parts[i].toInt(&ok);
      ok = ok && values[i] >= 0;
    }
    if (!ok) {
      Refuse(QStringLiteral("--touch takes X,Y,MS"));
    }
    options.touch = true;
    options.touchX = values[0];
    options.touchY = values[1];
    options.touchDelayMs = values[2];
  }
  // Read just when given, because toInt on an empty string would overwrite the struct's 2000 ms
  // with 0. An explicit 0 is accepted.
  if (parser.isSet(delay)) {
    bool ok = false;
    options.screenshotDelayMs = parser.value(delay).toInt(&ok);
    if (!ok || options.screenshotDelayMs < 0) {
      Refuse(QStringLiteral("--screenshot-delay takes milliseconds"));
    }
  }
  options.restoreFile = parser.value(restore);
  options.restoreBefore = parser.isSet(before);
  options.restoreForce = parser.isSet(force);
  // Looks at the file name rather than at whether --restore was set, so an empty name counts as no
  // restore and the two flags are refused with it too.
  if ((options.restoreBefore || options.restoreForce) && options.restoreFile.isEmpty()) {
    Refuse(QStringLiteral("--before and --force go with --restore FILE"));
  }
  // The conversions go through UTF-8, so names outside ASCII survive the way to std::string and
  // back.
  options.site = QString::fromStdString(CleanRecordName(parser.value(site).toStdString()));
  options.technician =
      QString::fromStdString(CleanRecordName(parser.value(technician).toStdString()));
  options.pdfRecord = parser.value(pdf);
  return options;
}

}  // namespace quorix
