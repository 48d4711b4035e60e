/*
 * Puts the record lines on standard output and everything else on standard error, so that a pipe
 * receives records only. Skipped files are reported first, before the list itself.
 */
#include "ctl/records.h"

#include <cstdio>

#include "platform/records/record_directory.h"
#include "platform/records/record_store.h"

namespace quorix {

int RunRecordList() {
  const std::string directory = RecordDirectory();
  std::vector<std::string> skipped;
  const std::vector<ListedRecord> records = ListRecords(directory, &skipped);
  for (const std::string& reason : skipped) {
    std::fprintf(stderr, "quorix-ctl: not a service record: %s\n", reason.c_str());
  }
  if (records.empty()) {
    std::fprintf(stderr, "quorix-ctl: no service records in %s\n", directory.c_str());
  }
  for (const ListedRecord& listed : records) {
    std::printf("%s\n", FormatListedRecord(listed).c_str());
  }
  return 0;
}

}  // namespace quorix
