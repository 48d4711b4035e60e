// Storing service records under their names, adding a verification afterwards, and listing them.
#pragma once

#include <string>
#include <vector>

#include "platform/records/atomic_file.h"
#include "records/service_record.h"

namespace quorix {

// Writes record to directory as "<stem>.json", or "<stem>-2.json", "<stem>-3.json", ... when that
// name is taken; the directory must exist. Returns true with the file's path in path, or false
// with the reason in error and no file left behind.
bool StoreRecord(const std::string& directory, const ServiceRecord& record, std::string& path,
                 std::string& error, FileSteps& steps);
bool StoreRecord(const std::string& directory, const ServiceRecord& record, std::string& path,
                 std::string& error);

// Notes in the nine-point record at path that its check was abandoned, atomically.
bool MarkVerificationAbandoned(const std::string& path, std::string& error);
// Rewrites the record at path with its verification, atomically. When written is set, it gets the
// record as the file now holds it (read from the text written, not from the file again).
bool AttachVerificationToRecord(const std::string& path, const RecordVerification& verification,
                                std::string& error, ServiceRecord* written = nullptr);

struct ListedRecord {
  std::string path;
  ServiceRecord record;
};

// The records of directory, newest first (by their time, then by name). Files that are no
// records are left out; each is named in skipped with the reason.
std::vector<ListedRecord> ListRecords(const std::string& directory,
                                      std::vector<std::string>* skipped);

// One line of `quorix-ctl records`: time, procedure, "stored" / "failed" / "cancelled" (whether
// its stores reached the panel), panel serial ("-" when unknown), "pass" / "fail" / "abandoned" /
// "not-verified" (only a nine-point run is verified, "-" for the others), path.
std::string FormatListedRecord(const ListedRecord& listed);

// The path without its ".json": the PDF beside it takes this with ".pdf".
std::string RecordPathStem(const std::string& path);

}  // namespace quorix
