// The record sink of the application and of the replay tool: completes each record with the
// time, the host, the version and the screen, and stores it in the records directory.
#pragma once

#include <functional>
#include <string>

#include "app/dialog/record_sink.h"

namespace quorix {

// Where the visit is and who makes it, as the technician gave them; empty when not given.
struct RecordVisit {
  std::string site;
  std::string technician;
};

// What a record learns from the system. Tests and the replay tool give fixed values.
struct RecordFacts {
  std::function<std::string()> time;  // UTC, "2026-12-16T14:30:05Z"
  std::string host;
  std::function<RecordScreen()> screen;
  std::function<RecordVisit()> visit = nullptr;  // none: the records name no site and no technician
};

// The system's clock, the host name, and a screen given by the caller.
RecordFacts SystemRecordFacts(std::function<RecordScreen()> screen);

// The current UTC time in the record's form.
std::string CurrentRecordTime();

class RecordFileSink : public IRecordSink {
 public:
  RecordFileSink(std::string directory, RecordFacts facts);

  // Makes the directory (0700) when needed and stores the record; for a nine-point run then
  // calls afterNinePoint (the PDF beside it), whose failure is said like the record's.
  bool KeepRecord(ServiceRecord& record, std::string& error) override;

  // Called with a stored nine-point record and its path.
  std::function<bool(const ServiceRecord&, const std::string& path, std::string& error)>
      afterNinePoint;
  // Called with the path of every record stored.
  std::function<void(const std::string& path)> stored;

  // The path of the last record stored; "" before the first.
  const std::string& LastPath() const { return m_lastPath; }

 private:
  std::string m_directory;
  RecordFacts m_facts;
  std::string m_lastPath;
};

}  // namespace quorix
