/*
 * Turns the command line's restore into one of two results: an exit status for a program that ends
 * here, or a job for the worker of one that goes on. The order is read, ask, send: the record must
 * be readable before the question can describe it, and the control request goes out after a Yes.
 * That request also decides who restores, since finding no running instance is what leads to a job
 * here. Reasons for a failure go to stderr and, once the question was confirmed, into a message
 * box too.
 */
#include "platform/qt/shell/restore_start.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QMetaObject>
#include <cstdio>

#include "platform/control/control_socket.h"
#include "platform/control/restore_request.h"
#include "platform/qt/shell/restore_texts.h"
#include "records/restore_file.h"

namespace quorix {
namespace {

int Refused(int status, const std::string& why) {
  std::fprintf(stderr, "quorix: restore: %s\n", why.c_str());
  return status;
}

void ShowFailure(const std::string& error, Language language) {
  QMessageBox::warning(
      nullptr, QApplication::applicationDisplayName(),
      RestoreTextFor(RestoreText::NotRestored, language).arg(QString::fromStdString(error)));
}

// Tells how the restore went, in a box on the GUI thread (called from any thread).
void ShowOutcome(const std::string& error, Language language) {
  // Queued on qApp, so the box opens from the GUI thread's event loop and the calling thread does
  // not wait for it. Both values are captured by copy because the caller's may be gone by then.
  QMetaObject::invokeMethod(
      qApp,
      [error, language] {
        if (error.empty()) {
          QMessageBox::information(nullptr, QApplication::applicationDisplayName(),
                                   RestoreTextFor(RestoreText::Restored, language));
        } else {
          ShowFailure(error, language);
        }
      },
      Qt::QueuedConnection);
}

}  // namespace

RestoreStart PrepareRestore(const LaunchOptions& options, const std::string& controlDirectory,
                            Language language) {
  RestoreStart start;
  if (options.restoreFile.isEmpty()) {
    return start;
  }
  // The path is made absolute because the running copy may have another working directory:
  // "../a/r" given in /home/u/b becomes /home/u/a/r.
  RestoreRequest request{
      QDir::cleanPath(QDir::current().absoluteFilePath(options.restoreFile)).toStdString(),
      options.restoreBefore, options.restoreForce};
  RestorePlan plan;
  std::string error;
  if (!ReadRestoreFile(request.path, request.before, plan, error)) {
    start.exitStatus = Refused(2, error + "; nothing sent");
    return start;
  }
  // Closing the box counts as a No, since only Yes goes on.
  if (QMessageBox::question(nullptr, QApplication::applicationDisplayName(),
                            RestoreQuestionFor(plan, language)) != QMessageBox::Yes) {
    start.exitStatus = Refused(1, "not confirmed; nothing sent");
    return start;
  }
  std::string reply;
  std::string shown;  // the reason in the window's language, when it is not the reply's
  switch (SendControlRequest(controlDirectory, FormatRestoreRequest(request), reply)) {
    case ControlResult::NoInstance:
      // exitStatus stays -1 here, which lets the program start. The plan is moved into the job, so
      // it must not be used after this.
      start.job = std::make_shared<RestoreJob>(std::move(plan), request.force,
                                               [language](const RestoreOutcome& outcome) {
                                                 ShowOutcome(RestoreError(outcome), language);
                                               });
      return start;
    case ControlResult::Done:
      QMessageBox::information(nullptr, QApplication::applicationDisplayName(),
                               RestoreTextFor(RestoreText::RestoredByRunningCopy, language));
      start.exitStatus = 0;
      return start;
    case ControlResult::NothingDone:
    case ControlResult::Refused:
      // `shown` stays empty, so the box gives the running copy's own words.
      error = ControlReplyText(reply);
      break;
    case ControlResult::Unsafe:
      error = controlDirectory + " is not a private directory of this user";
      shown = RestoreTextFor(RestoreText::NotPrivate, language)
                  .arg(QString::fromStdString(controlDirectory))
                  .toStdString();
      break;
    case ControlResult::Failed:
      error = "no answer from the running Quorix";
      shown = RestoreTextFor(RestoreText::NoAnswer, language).toStdString();
      break;
  }
  // The box prefers the translated reason, while stderr gets the English one in `error`.
  ShowFailure(shown.empty() ? error : shown, language);
  start.exitStatus = Refused(1, error);
  return start;
}

}  // namespace quorix
