/*
 * Turns the argument list into a LaunchOptions, or ends the process with a message when a value is
 * malformed. QCommandLineParser handles the syntax, the help text and unknown options; the code
 * after it checks the numbers.
 */
#include "platform/qt/launch_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <cstdio>
#include <cstdlib>

namespace quorix {
namespace {

[[noreturn]] void Refuse(const QString& message) {
  std::fprintf(stderr, "%s\n", qPrintable(message));
  std::exit(1);
}

// Takes the option by value, so the flag is set on the copy that is returned and registered.
QCommandLineOption Hidden(QCommandLineOption option) {
  option.setFlags(QCommandLineOption::HiddenFromHelp);
  return option;
}

}  // namespace

LaunchOptions ParseLaunchOptions(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Calibration utility for optical touch panels"));
  parser.addHelpOption();
  const QCommandLineOption virtualPanel(
      QStringLiteral("virtual-panel"),
      QStringLiteral("Without a panel attached, calibrate a virtual one with the mouse."));
  const QCommandLineOption command =
      Hidden(QCommandLineOption(QStringLiteral("command"), QStringLiteral("Run a command."), "id"));
  const QCommandLineOption screenshot = Hidden(QCommandLineOption(
      QStringLiteral("screenshot"), QStringLiteral("Save a screenshot and quit."), "file"));
  const QCommandLineOption delay = Hidden(QCommandLineOption(
      QStringLiteral("screenshot-delay"), QStringLiteral("Milliseconds before it."), "ms"));
  parser.addOptions({virtualPanel, command, screenshot, delay});
  // On --help or an unknown option this call exits by itself and does not return.
  parser.process(arguments);

  LaunchOptions options;
  options.virtualPanel = parser.isSet(virtualPanel);
  for (const QString& value : parser.values(command)) {
    bool ok = false;
    // Base 0 reads the prefix: 0x10 gives 16, 010 gives 8 and 10 gives 10.
    const int id = value.toInt(&ok, 0);
    if (!ok) {
      Refuse(QStringLiteral("--command takes a number: ") + value);
    }
    options.commands.push_back(id);
  }
  // Empty when the option is absent, which main takes as a normal, attended run.
  options.screenshotFile = parser.value(screenshot);
  // Without the option the default of LaunchOptions stays.
  if (parser.isSet(delay)) {
    bool ok = false;
    options.screenshotDelayMs = parser.value(delay).toInt(&ok);
    if (!ok || options.screenshotDelayMs < 0) {
      Refuse(QStringLiteral("--screenshot-delay takes milliseconds"));
    }
  }
  return options;
}

}  // namespace quorix
