/*
 * Keeps the facts of the followed screen ready for the service records, draws a record's PDF
 * beside its JSON file, and opens the latest record on the desktop. Screen signals refresh a copy
 * held under a mutex, and the record sink fetches that copy through a callback, so it never
 * handles a QScreen itself. One function writes the PDF, both as the sink's hook after a
 * nine-point run and after a verification has been added.
 */
#include "platform/qt/service_records.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

#include "app/record_texts.h"
#include "platform/qt/record_pdf.h"
#include "platform/records/atomic_file.h"
#include "platform/records/record_directory.h"
#include "platform/records/record_store.h"

namespace quorix {

RecordScreenSource::RecordScreenSource() {
  Follow(QGuiApplication::primaryScreen());
  QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, &m_context,
                   [this](QScreen* screen) { Follow(screen); });
}

// Drops the previous screen's connection first, so that one screen at a time feeds m_screen. With
// null, no connection is made and Read stores default-constructed facts.
void RecordScreenSource::Follow(QScreen* screen) {
  QObject::disconnect(m_connection);
  if (screen != nullptr) {
    m_connection = QObject::connect(screen, &QScreen::geometryChanged, &m_context,
                                    [this, screen] { Read(screen); });
  }
  Read(screen);
}

void RecordScreenSource::Read(QScreen* screen) {
  RecordScreen facts;
  if (screen != nullptr) {
    const QRect g = screen->geometry();
    facts = {screen->name().toStdString(), g.width(), g.height(), g.x(), g.y(),
             screen->devicePixelRatio()};
  }
  // The screen has been read by now, so the lock is held just for the copy.
  std::lock_guard<std::mutex> lock(m_lock);
  m_screen = facts;
}

RecordScreen RecordScreenSource::Current() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_screen;
}

// The sink's callback holds a reference to source, which must therefore outlive the sink.
std::unique_ptr<RecordFileSink> MakeApplicationRecordSink(const RecordScreenSource& source) {
  auto sink = std::make_unique<RecordFileSink>(
      RecordDirectory(), SystemRecordFacts([&source] { return source.Current(); }));
  sink->afterNinePoint = WriteRecordPdfBeside;
  return sink;
}

bool WriteRecordPdfBeside(const ServiceRecord& record, const std::string& jsonPath,
                          std::string& error) {
  const QFileInfo pdf(QString::fromStdString(RecordPathStem(jsonPath) + ".pdf"));
  const QByteArray bytes = DrawRecordPdf(record);
  if (WriteFileAtomically(
          pdf.absolutePath().toStdString(), pdf.fileName().toStdString(),
          std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), true,
          error) != 0) {
    error = pdf.filePath().toStdString() + ": " + error;
    return false;
  }
  return true;
}

// The steps stop at the first failure. The record is loaded again after the change, so the PDF
// shows what the file now holds.
bool AttachVerification(const std::string& recordPath, const RecordVerification& verification,
                        std::string& error) {
  ServiceRecord record;
  return AttachVerificationToRecord(recordPath, verification, error) &&
         LoadRecord(recordPath, record, error) && WriteRecordPdfBeside(record, recordPath, error);
}

void OpenLatestRecord(QWidget* parent, int language) {
  const std::string directory = RecordDirectory();
  const std::vector<ListedRecord> records = ListRecords(directory, nullptr);
  if (records.empty()) {
    QMessageBox::information(
        parent, QString(),
        QString::fromStdString(FormatNoRecord(static_cast<Language>(language), directory)));
    return;
  }
  // Relies on ListRecords putting the newest record first.
  const QString json = QString::fromStdString(records.front().path);
  const QString pdf = QString::fromStdString(RecordPathStem(records.front().path) + ".pdf");
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo::exists(pdf) ? pdf : json));
}

}  // namespace quorix
