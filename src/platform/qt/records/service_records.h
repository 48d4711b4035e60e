// The service records in the application: the screen facts they carry, the sink that writes them
// (with the nine-point run's PDF beside), the verification added afterwards, and the window's
// entry that opens the newest.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "app/texts/texts.h"
#include "platform/records/record_file_sink.h"
#include "records/service_record.h"

class QScreen;
class QWidget;

namespace quorix {

// Command id of the window menu's entry that opens the newest record.
inline constexpr int OPEN_RECORD_MENU_ID = 0x0020;

// The screen a record names: the primary screen unless told to follow another. Made and told on
// the GUI thread; Current is safe on any thread.
class RecordScreenSource {
 public:
  RecordScreenSource();
  void Follow(QScreen* screen);
  RecordScreen Current() const;

 private:
  void Read(QScreen* screen);
  mutable std::mutex m_lock;
  RecordScreen m_screen;
  QObject m_context;
  QMetaObject::Connection m_connection;
};

// The site and the technician that the records name: given on the GUI thread (the command line,
// the window's fields), read on any thread.
class RecordVisitSource {
 public:
  void Set(RecordVisit visit);
  RecordVisit Current() const;

 private:
  mutable std::mutex m_lock;
  RecordVisit m_visit;
};

// The application's sink: $XDG_DATA_HOME/quorix/records, the system's clock and host name, the
// screen of screens, the site and technician of visit, and the PDF in language beside each
// nine-point record. Both sources must outlive the sink.
std::unique_ptr<RecordFileSink> MakeApplicationRecordSink(const RecordScreenSource& screens,
                                                          const RecordVisitSource& visit,
                                                          Language language);

// Writes the PDF of record in language beside the record at jsonPath (same name, ".pdf"),
// atomically.
bool WriteRecordPdfBeside(const ServiceRecord& record, const std::string& jsonPath,
                          Language language, std::string& error);
// Writes the PDF beside every nine-point record a sink stores (WriteRecordPdfBeside).
class RecordPdfWriter : public IRecordObserver {
 public:
  explicit RecordPdfWriter(Language language) : m_language(language) {}
  bool RecordStored(const ServiceRecord& record, const std::string& path,
                    std::string& error) override;

 private:
  Language m_language;
};

// quorix --pdf RECORD: writes the PDF of the nine-point record at recordPath again, in language,
// beside it (a PDF in another language, or one lost). False with the reason for a record that
// cannot be read or is not a nine-point run's.
bool RewriteRecordPdf(const std::string& recordPath, Language language, std::string& error);

// Adds the verification to the record at recordPath and writes its PDF (in language) again.
bool AttachVerification(const std::string& recordPath, const RecordVerification& verification,
                        Language language, std::string& error);

// Opens the newest record with the desktop's viewer: its PDF when there is one, else its JSON.
// Says so in a message box over parent when there is none.
void OpenLatestRecord(QWidget* parent, Language language);

}  // namespace quorix
