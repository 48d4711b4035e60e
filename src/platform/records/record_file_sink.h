// The record sink of the application and of the replay tool: completes each record with the
// time, the host, the version and the screen, and stores it in the records directory.
#pragma once

#include <functional>
#include <string>
#include <vector>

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

// What hears of every record stored, with its path: the PDF beside a nine-point record, the check
// after a run waiting for its record, the replay's transcript. Called on the thread that keeps
// records (the dialog's). False, with the reason in error, when what it does beside the record
// failed: that is said like a failure of the record's own.
class IRecordObserver {
 public:
  virtual ~IRecordObserver() = default;
  virtual bool RecordStored(const ServiceRecord& record, const std::string& path,
                            std::string& error) = 0;
};

class RecordFileSink : public IRecordSink {
 public:
  RecordFileSink(std::string directory, RecordFacts facts);

  // Makes the directory (0700) when needed and stores the record, then tells every observer in
  // the order they were added; all are told, and the first failure is the one said.
  bool KeepRecord(ServiceRecord& record, std::string& error) override;

  // Before the first record: observer must outlive the sink or the last record.
  void AddObserver(IRecordObserver& observer) { m_observers.push_back(&observer); }

  // The path of the last record stored; "" before the first.
  const std::string& LastPath() const { return m_lastPath; }

 private:
  std::string m_directory;
  RecordFacts m_facts;
  std::string m_lastPath;
  std::vector<IRecordObserver*> m_observers;
};

}  // namespace quorix
