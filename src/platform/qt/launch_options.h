// The command line of the desktop program.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace quorix {

struct LaunchOptions {
  // --virtual-panel: use the virtual panel (driven with the mouse) when no panel is attached.
  bool virtualPanel = false;
  // Unattended runs (not listed in --help): --command ID runs a command as its button would, in
  // the order given; --screenshot FILE saves a picture of the screen after --screenshot-delay
  // milliseconds and closes the program. A screenshot run answers every question with yes and
  // writes messages to standard error instead of showing them.
  std::vector<int> commands;
  QString screenshotFile;
  int screenshotDelayMs = 2000;
};

// Parses arguments (the first is the program); exits with a message on a malformed line.
LaunchOptions ParseLaunchOptions(const QStringList& arguments);

}  // namespace quorix
