/*
 * Keeps service records as JSON files, one record to a file. A new record goes in under the first
 * free name made from its stem and never replaces a file, while a later change loads the record,
 * alters it in memory and replaces the file in one step. Listing loads each candidate file in full
 * and sorts by the time inside the record, not by the file's own time.
 */
#include "platform/records/record_store.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <sstream>

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace quorix {
namespace {

constexpr int MAX_SAME_NAME = 1000;

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool StoreRecord(const std::string& directory, const ServiceRecord& record, std::string& path,
                 std::string& error, FileSteps& steps) {
  const std::string text = WriteServiceRecord(record);
  const std::string stem = RecordStem(record);
  // With the stem "a" the names tried are "a.json", "a-2.json", "a-3.json" and so on up to
  // "a-1000.json".
  for (int n = 1; n <= MAX_SAME_NAME; ++n) {
    const std::string name = stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".json";
    // The write itself finds out whether the name is taken, as replace is false. Looking for the
    // file beforehand would leave a gap in which another process could take the name.
    const int result = WriteFileAtomically(directory, name, text, false, error, steps);
    if (result == 0) {
      path = directory + "/" + name;
      return true;
    }
    // Only a taken name is worth another try; a full disk, for instance, would fail under the next
    // name too.
    if (result != EEXIST) {
      error = directory + ": " + error;
      return false;
    }
  }
  error = directory + ": too many records named " + stem;
  return false;
}

bool StoreRecord(const std::string& directory, const ServiceRecord& record, std::string& path,
                 std::string& error) {
  FileSteps steps;
  return StoreRecord(directory, record, path, error, steps);
}

namespace {

// Reads the record at path, changes it and writes it again, atomically. When written is set, it
// gets the record as the file now holds it, read from the text just written.
template <typename Change>
bool RewriteRecord(const std::string& path, Change change, std::string& error,
                   ServiceRecord* written = nullptr) {
  ServiceRecord record;
  if (!LoadServiceRecord(path, record, error)) {
    return false;
  }
  change(record);
  const std::size_t slash = path.rfind('/');
  // A path without a slash is a file in the working directory, so "a.json" splits into "." and
  // "a.json".
  const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string text = WriteServiceRecord(record);
  if (WriteFileAtomically(directory, name, text, true, error) != 0) {
    error = path + ": " + error;
    return false;
  }
  // The file has been replaced by now, so a failure here reports that the text could not be read
  // back, not that the old record is still in place.
  if (written != nullptr && !ReadServiceRecord(text, *written, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace

bool AttachVerificationToRecord(const std::string& path, const RecordVerification& verification,
                                std::string& error, ServiceRecord* written) {
  return RewriteRecord(
      path,
      [&verification](ServiceRecord& r) {
        r.verification = verification;
        // A finished verification overrides an earlier mark of abandonment, so a check that was
        // given up can be made again later.
        r.verificationAbandoned = false;
      },
      error, written);
}

bool MarkVerificationAbandoned(const std::string& path, std::string& error) {
  return RewriteRecord(
      path, [](ServiceRecord& r) { r.verificationAbandoned = true; }, error);
}

std::vector<ListedRecord> ListRecords(const std::string& directory,
                                      std::vector<std::string>* skipped) {
  std::vector<ListedRecord> listed;
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) {
    return listed;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // Names that begin with a dot are left out without being reported in skipped, as are those
    // without the ending; only files that fail to load are reported.
    if (name[0] != '.' && EndsWith(name, ".json")) {
      names.push_back(name);
    }
  }
  closedir(dir);
  for (const std::string& name : names) {
    ListedRecord item{directory + "/" + name, {}};
    std::string error;
    if (LoadServiceRecord(item.path, item.record, error)) {
      listed.push_back(std::move(item));
    } else if (skipped != nullptr) {
      skipped->push_back(error);
    }
  }
  std::sort(listed.begin(), listed.end(), [](const ListedRecord& a, const ListedRecord& b) {
    // Comparing the times as text orders them by time, because the form made by CurrentRecordTime
    // has a fixed width and runs from year to second, all in UTC. The path settles equal times, so
    // the order does not depend on readdir.
    return a.record.time != b.record.time ? a.record.time > b.record.time : a.path > b.path;
  });
  return listed;
}

std::string FormatListedRecord(const ListedRecord& listed) {
  const ServiceRecord& r = listed.record;
  std::string outcome = "-";
  // A verification is looked at before the abandoned mark, and a record of another procedure
  // without one keeps the "-".
  if (r.verification) {
    outcome = r.verification->pass ? "pass" : "fail";
  } else if (r.procedure == RecordProcedure::NinePoint) {
    outcome = r.verificationAbandoned ? "abandoned" : "not-verified";
  }
  std::ostringstream line;
  line << r.time << "  " << ProcedureName(r.procedure) << "  " << OutcomeName(r.outcome) << "  "
       << (r.panel.serial.empty() ? "-" : r.panel.serial) << "  " << outcome << "  " << listed.path;
  return line.str();
}

std::string RecordPathStem(const std::string& path) {
  // The 5 is the length of ".json"; a path with another ending comes back unchanged.
  return EndsWith(path, ".json") ? path.substr(0, path.size() - 5) : path;
}

}  // namespace quorix
