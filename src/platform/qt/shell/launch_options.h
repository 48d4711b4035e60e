// The command line of the desktop program.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/panel_connection.h"
#include "platform/qt/check/verification_options.h"

namespace quorix {

struct LaunchOptions {
  // --virtual-panel: the virtual panel (driven with the mouse), whatever is attached; --demo: the
  // virtual panel when no panel is attached at start; neither: the panel, attached now or later.
  PanelChoice panel = PanelChoice::Panel;
  // --service: the maintenance buttons are shown and enabled once the dialog has started.
  bool service = false;
  // --screen NAME: the panel's screen (Qt's name of it, such as HDMI-1); empty: asked for.
  QString screenName;
  // --sensor-view FILE: only the sensor view, playing a quorix-record recording (no panel).
  QString sensorViewFile;
  // Unattended runs (not listed in --help): --command ID runs a command as its button would, in
  // the order given; --screenshot FILE saves a picture of the screen after --screenshot-delay
  // milliseconds and closes the program. A screenshot run answers every question with yes and
  // writes messages to standard error instead of showing them.
  std::vector<int> commands;
  QString screenshotFile;
  int screenshotDelayMs = 2000;
  // --screenshot-window: the picture shows the program's window only, not the whole screen.
  bool screenshotWindowOnly = false;
  // --exit-after-first-paint (not listed either): prints the wall-clock time of the main
  // window's first paint, "first-paint-ns N" (nanoseconds since the epoch), and ends.
  bool exitAfterFirstPaint = false;
  // --touch X,Y,MS (not listed either): the virtual panel is touched at screen point (X, Y) MS
  // milliseconds after the start, for screenshots of what a touch does.
  bool touch = false;
  int touchX = 0;
  int touchY = 0;
  int touchDelayMs = 0;
  // --no-verify, --tolerance PX: the check after a nine-point run.
  VerificationOptions verification;
  // --restore FILE [--before] [--force]: puts back what the service record FILE says was stored,
  // after a question (restore_start.h).
  QString restoreFile;
  bool restoreBefore = false;
  bool restoreForce = false;
  // --site NAME, --technician NAME: where the visit is and who makes it, for the service records
  // (the window's fields start with them); kept as CleanRecordName keeps a name.
  QString site;
  QString technician;
  // --pdf RECORD: writes the PDF of a nine-point record again, in the desktop's language, beside
  // it, and ends.
  QString pdfRecord;
};

// Parses arguments (the first is the program); exits with a message on a malformed line.
LaunchOptions ParseLaunchOptions(const QStringList& arguments);

}  // namespace quorix
