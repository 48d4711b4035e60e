/*
 * Completes a service record with what the system and the visit supply, stores it in the records
 * directory and then tells the observers. The caller's record is changed in place, so the
 * observers get it with the same facts as the file. A false result can mean that nothing was
 * stored or that only an observer failed.
 */
#include "platform/records/record_file_sink.h"

#include <unistd.h>

#include <ctime>

#include "base/version.h"
#include "platform/records/record_directory.h"
#include "platform/records/record_store.h"

namespace quorix {

std::string CurrentRecordTime() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

RecordFacts SystemRecordFacts(std::function<RecordScreen()> screen) {
  char host[256] = {};
  // The length leaves out the last byte, which stays zero, so a name cut off at the limit still
  // ends properly.
  if (gethostname(host, sizeof host - 1) != 0) {
    host[0] = '\0';
  }
  return {CurrentRecordTime, host, std::move(screen)};
}

RecordFileSink::RecordFileSink(std::string directory, RecordFacts facts)
    : m_directory(std::move(directory)), m_facts(std::move(facts)) {}

bool RecordFileSink::KeepRecord(ServiceRecord& record, std::string& error) {
  record.time = m_facts.time ? m_facts.time() : CurrentRecordTime();
  record.host = m_facts.host;
  record.quorixVersion = APP_VERSION_TEXT;
  if (m_facts.screen) {
    record.screen = m_facts.screen();
  }
  if (m_facts.visit) {
    const RecordVisit visit = m_facts.visit();
    // A name that is empty after cleaning leaves the record's own site or technician as it was.
    const std::string site = CleanRecordName(visit.site);
    const std::string technician = CleanRecordName(visit.technician);
    if (!site.empty()) {
      record.site = site;
    }
    if (!technician.empty()) {
      record.technician = technician;
    }
  }
  std::string path;
  if (!EnsureDirectory(m_directory, error) || !StoreRecord(m_directory, record, path, error)) {
    return false;
  }
  // Set before the observers run, so LastPath names the new file even when one of them fails and
  // the result is false.
  m_lastPath = path;
  bool told = true;
  for (IRecordObserver* observer : m_observers) {
    std::string failure;
    if (!observer->RecordStored(record, path, failure) && told) {
      told = false;
      error = failure;
    }
  }
  return told;
}

}  // namespace quorix
