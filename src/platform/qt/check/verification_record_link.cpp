/*
 * Adds the outcome of a check to the stored record of the nine-point run before it. As an observer
 * of the sink it remembers the path of the latest such record; a result or an abandoned check then
 * takes that path and has the file rewritten on a pool thread. Taking the path empties it, so one
 * record gets at most one outcome.
 */
#include "platform/qt/check/verification_record_link.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>
#include <utility>

#include "app/dialog/verification_record.h"
#include "app/texts/record_texts.h"
#include "platform/qt/records/service_records.h"
#include "platform/records/record_file_sink.h"
#include "platform/records/record_store.h"

namespace quorix {

LatestNinePointRecord::LatestNinePointRecord(RecordFileSink& sink, Language language)
    : m_language(language) {
  sink.AddObserver(*this);
}

bool LatestNinePointRecord::RecordStored(const ServiceRecord& record, const std::string& path,
                                         std::string&) {
  // Records of other procedures leave the remembered path alone; a newer nine-point record
  // replaces it.
  if (record.procedure == RecordProcedure::NinePoint) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_path = path;
  }
  return true;
}

std::string LatestNinePointRecord::TakePath() {
  std::string path;
  std::lock_guard<std::mutex> lock(m_lock);
  path.swap(m_path);
  return path;
}

void LatestNinePointRecord::Rewrite(std::function<bool(std::string&)> write, QWidget* parent) {
  const Language language = m_language;
  QPointer<QWidget> owner = parent;
  // The JSON (and the PDF) are written again and synced: not on the GUI thread.
  QThreadPool::globalInstance()->start([write = std::move(write), language, owner] {
    std::string error;
    if (write(error)) {
      return;
    }
    const QString text = QString::fromStdString(FormatRecordFailure(language, error));
    // Message boxes belong to the GUI thread, so the failure is queued to the application object.
    // The parent may be gone by then; the QPointer is null in that case and the box opens without
    // one.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [owner, text] { QMessageBox::warning(owner, QString(), text); }, Qt::QueuedConnection);
  });
}

void LatestNinePointRecord::NoteMap(const RecordDesktopMap& map) {
  m_map = map;
}

void LatestNinePointRecord::AttachVerification(const VerificationResult& result, QWidget* parent) {
  const std::string path = TakePath();
  std::optional<RecordDesktopMap> map;
  // Taken before the path is checked, so that a map without a record is not carried over to a
  // later run.
  map.swap(m_map);
  if (path.empty()) {
    return;
  }
  RecordVerification verification = ToRecordVerification(result);
  verification.desktopMap = std::move(map);
  const Language language = m_language;
  Rewrite(
      [path, verification, language](std::string& error) {
        // Without the qualifier the name would find this class's own method, not the free
        // function.
        return quorix::AttachVerification(path, verification, language, error);
      },
      parent);
}

void LatestNinePointRecord::MarkAbandoned(QWidget* parent) {
  m_map.reset();
  const std::string path = TakePath();
  if (path.empty()) {
    return;
  }
  Rewrite([path](std::string& error) { return MarkVerificationAbandoned(path, error); }, parent);
}

}  // namespace quorix
