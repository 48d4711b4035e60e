/*
 * Connects the service records to the running application. Two sources hold the current screen and
 * visit under a mutex, and the sink's facts read them through callbacks whenever they are asked
 * for. A stored nine-point record reaches RecordPdfWriter, which draws its PDF beside it;
 * rewriting a PDF and attaching a verification end in the same WriteRecordPdfBeside.
 * OpenLatestRecord then prefers that PDF to the JSON.
 */
#include "platform/qt/records/service_records.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>
#include <utility>

#include "app/texts/record_texts.h"
#include "platform/qt/records/record_pdf.h"
#include "platform/records/atomic_file.h"
#include "platform/records/record_directory.h"
#include "platform/records/record_store.h"
#include "records/record_reader.h"

namespace quorix {

RecordScreenSource::RecordScreenSource() {
  Follow(QGuiApplication::primaryScreen());
  // A change of primary screen replaces a screen chosen earlier through Follow. With m_context as
  // the receiver, the connections end with this object, so the callbacks cannot run on a destroyed
  // one.
  QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, &m_context,
                   [this](QScreen* screen) { Follow(screen); });
}

void RecordScreenSource::Follow(QScreen* screen) {
  // Drops the previous screen's geometry signal, which would otherwise overwrite the facts of the
  // new one. On the first call there is no connection and this does nothing.
  QObject::disconnect(m_connection);
  if (screen != nullptr) {
    m_connection = QObject::connect(screen, &QScreen::geometryChanged, &m_context,
                                    [this, screen] { Read(screen); });
  }
  Read(screen);
}

void RecordScreenSource::Read(QScreen* screen) {
  // Without a screen the default facts are stored, so those of the earlier screen do not linger.
  RecordScreen facts;
  if (screen != nullptr) {
    const QRect g = screen->geometry();
    facts = {screen->name().toStdString(), g.width(), g.height(), g.x(), g.y(),
             screen->devicePixelRatio()};
  }
  // Qt is asked before the lock is taken, so readers on other threads wait only for the
  // assignment.
  std::lock_guard<std::mutex> lock(m_lock);
  m_screen = facts;
}

RecordScreen RecordScreenSource::Current() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_screen;
}

void RecordVisitSource::Set(RecordVisit visit) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_visit = std::move(visit);
}

RecordVisit RecordVisitSource::Current() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_visit;
}

namespace {

// The records directory's sink with the PDF beside each nine-point record.
class ApplicationRecordSink : public RecordFileSink {
 public:
  ApplicationRecordSink(RecordFacts facts, Language language)
      : RecordFileSink(RecordDirectory(), std::move(facts)), m_pdf(language) {
    // Registered in the body because m_pdf is constructed after the base class.
    AddObserver(m_pdf);
  }

 private:
  RecordPdfWriter m_pdf;
};

}  // namespace

std::unique_ptr<RecordFileSink> MakeApplicationRecordSink(const RecordScreenSource& screens,
                                                          const RecordVisitSource& visit,
                                                          Language language) {
  RecordFacts facts = SystemRecordFacts([&screens] { return screens.Current(); });
  facts.visit = [&visit] { return visit.Current(); };
  return std::make_unique<ApplicationRecordSink>(std::move(facts), language);
}

bool RecordPdfWriter::RecordStored(const ServiceRecord& record, const std::string& path,
                                   std::string& error) {
  // Other procedures have no PDF, which counts as success here; RewriteRecordPdf, asked for one
  // explicitly, reports an error instead.
  if (record.procedure != RecordProcedure::NinePoint) {
    return true;
  }
  return WriteRecordPdfBeside(record, path, m_language, error);
}

bool WriteRecordPdfBeside(const ServiceRecord& record, const std::string& jsonPath,
                          Language language, std::string& error) {
  const QFileInfo pdf(QString::fromStdString(RecordPathStem(jsonPath) + ".pdf"));
  const QByteArray bytes = DrawRecordPdf(record, language);
  if (WriteFileAtomically(
          pdf.absolutePath().toStdString(), pdf.fileName().toStdString(),
          std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), true,
          error) != 0) {
    // Puts the PDF's path before the reason, so the message tells which file failed.
    error = pdf.filePath().toStdString() + ": " + error;
    return false;
  }
  return true;
}

bool RewriteRecordPdf(const std::string& recordPath, Language language, std::string& error) {
  ServiceRecord record;
  if (!LoadServiceRecord(recordPath, record, error)) {
    return false;
  }
  if (record.procedure != RecordProcedure::NinePoint) {
    error = recordPath + ": only a nine-point run's record has a PDF";
    return false;
  }
  return WriteRecordPdfBeside(record, recordPath, language, error);
}

bool AttachVerification(const std::string& recordPath, const RecordVerification& verification,
                        Language language, std::string& error) {
  ServiceRecord record;
  // The PDF is drawn from the record that the first step fills in, so it is skipped if that step
  // fails. False may also mean that the verification was attached and only the PDF failed.
  return AttachVerificationToRecord(recordPath, verification, error, &record) &&
         WriteRecordPdfBeside(record, recordPath, language, error);
}

void OpenLatestRecord(QWidget* parent, Language language) {
  const std::string directory = RecordDirectory();
  const std::vector<ListedRecord> records = ListRecords(directory, nullptr);
  if (records.empty()) {
    QMessageBox::information(parent, QString(),
                             QString::fromStdString(FormatNoRecord(language, directory)));
    return;
  }
  // The first entry of the list is taken as the newest.
  const QString json = QString::fromStdString(records.front().path);
  const QString pdf = QString::fromStdString(RecordPathStem(records.front().path) + ".pdf");
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo::exists(pdf) ? pdf : json));
}

}  // namespace quorix
