/*
 * Settles at launch what becomes of a restore option. The file is read first, then the user is
 * asked, and only then is the request offered to a running instance over the control socket. If
 * none runs, the caller gets a job to carry out itself; the other outcomes give an exit status
 * instead. Without the option the start comes back as constructed, with neither set here.
 */
#include "platform/qt/restore_start.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QMetaObject>
#include <cstdio>

#include "platform/control/control_socket.h"
#include "platform/control/restore_request.h"
#include "records/restore_file.h"

namespace quorix {
namespace {

int Refused(int status, const std::string& why) {
  std::fprintf(stderr, "quorix: restore: %s\n", why.c_str());
  return status;
}

// Tells how the restore went, in a box on the GUI thread (called from any thread).
void ShowOutcome(const std::string& error) {
  // Queued to the application's thread, so the caller does not wait for the box; error is captured
  // by copy because the caller's string may be gone when the box opens.
  QMetaObject::invokeMethod(
      qApp,
      [error] {
        if (error.empty()) {
          QMessageBox::information(nullptr, QApplication::applicationDisplayName(),
                                   QStringLiteral("The record was restored."));
        } else {
          QMessageBox::warning(
              nullptr, QApplication::applicationDisplayName(),
              QStringLiteral("The record was not restored: ") + QString::fromStdString(error));
        }
      },
      Qt::QueuedConnection);
}

}  // namespace

RestoreStart PrepareRestore(const LaunchOptions& options, const std::string& controlDirectory) {
  RestoreStart start;
  if (options.restoreFile.isEmpty()) {
    return start;
  }
  // Made absolute here because the running instance may have another current directory:
  // "old/../r.txt" given in /data becomes /data/r.txt.
  RestoreRequest request{
      QDir::cleanPath(QDir::current().absoluteFilePath(options.restoreFile)).toStdString(),
      options.restoreBefore, options.restoreForce};
  RestorePlan plan;
  std::string error;
  if (!ReadRestoreFile(request.path, request.before, plan, error)) {
    start.exitStatus = Refused(2, error + "; nothing sent");
    return start;
  }
  // Anything but Yes, closing the box included, counts as a refusal.
  if (QMessageBox::question(nullptr, QApplication::applicationDisplayName(),
                            QString::fromStdString(RestoreQuestion(plan))) != QMessageBox::Yes) {
    start.exitStatus = Refused(1, "not confirmed; nothing sent");
    return start;
  }
  std::string reply;
  switch (SendControlRequest(controlDirectory, FormatRestoreRequest(request), reply)) {
    case ControlResult::NoInstance:
      start.job = std::make_shared<RestoreJob>(
          std::move(plan), request.force,
          [](const RestoreOutcome& outcome) { ShowOutcome(RestoreError(outcome)); });
      return start;
    case ControlResult::Done:
      QMessageBox::information(nullptr, QApplication::applicationDisplayName(),
                               QStringLiteral("The running Quorix restored the record."));
      start.exitStatus = 0;
      return start;
    case ControlResult::Refused:
      // The prefix is 7 characters long: "error: busy" becomes "busy".
      error = reply.starts_with("error: ") ? reply.substr(7) : reply;
      break;
    case ControlResult::Unsafe:
      error = controlDirectory + " is not a private directory of this user\n";
      break;
    case ControlResult::Failed:
      error = "no answer from the running Quorix\n";
      break;
  }
  // Refused ends its line itself, so one trailing newline is dropped for both the box and stderr.
  if (!error.empty() && error.back() == '\n') {
    error.pop_back();
  }
  QMessageBox::warning(
      nullptr, QApplication::applicationDisplayName(),
      QStringLiteral("The record was not restored: ") + QString::fromStdString(error));
  start.exitStatus = Refused(1, error);
  return start;
}

}  // namespace quorix
