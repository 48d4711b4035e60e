// Keeping service records on disk: a record is complete under its name or not there at all, names
// never clash, and the list shows the newest first.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/records/atomic_file.h"
#include "platform/records/record_directory.h"
#include "platform/records/record_file_sink.h"
#include "platform/records/record_store.h"
#include "records/record_reader.h"
#include "support/scratch_directory.h"

namespace quorix {
namespace {

using test_support::ScratchDirectory;

// Lists every entry, so a leftover temporary file shows up just like a finished record.
std::vector<std::string> Names(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order, so the names are sorted before they are compared with a
  // fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// Builds a small record with panel serial "A1B2" and one report that serves both as the report
// sent and as the one to restore. The time becomes part of the file name when the record is
// stored; the sink test passes an empty one and lets the sink's clock fill it in.
ServiceRecord Sample(RecordProcedure procedure, const std::string& time) {
  ServiceRecord r;
  r.procedure = procedure;
  r.time = time;
  r.panel.serial = "A1B2";
  OutputBytes store{};
  store[1] = 0xF0;
  r.reports = {{store, true}};
  r.restoreReports = {store};
  return r;
}

// The real steps, but the one named fails; a failing write first writes half of its data.
class FailingSteps : public FileSteps {
 public:
  // The step is one of "create", "write", "sync", "close" and "rename". With any other word every
  // step runs for real and nothing fails.
  explicit FailingSteps(std::string step) : m_step(std::move(step)) {}
  int MakeTemporary(std::string& pattern, int& fd) override {
    // Fails before the real step runs, so no file exists yet and neither pattern nor fd is
    // changed.
    return m_step == "create" ? EACCES : FileSteps::MakeTemporary(pattern, fd);
  }
  int Write(int fd, const char* data, std::size_t length) override {
    if (m_step != "write") {
      return FileSteps::Write(fd, data, length);
    }
    // The result is ignored because ENOSPC is reported either way; what matters is that a partly
    // written temporary file is there to be removed.
    FileSteps::Write(fd, data, length / 2);
    return ENOSPC;
  }
  int Sync(int fd) override { return m_step == "sync" ? EIO : FileSteps::Sync(fd); }
  int Close(int fd) override {
    // The real close runs even when a failure is to be reported, so the test leaks no descriptor.
    const int closed = FileSteps::Close(fd);
    return m_step == "close" ? EIO : closed;
  }
  int Rename(const std::string& from, const std::string& to, bool replace) override {
    // The real rename is skipped, so the complete temporary file is still under its own name and
    // has to be cleaned up.
    return m_step == "rename" ? EXDEV : FileSteps::Rename(from, to, replace);
  }

 private:
  std::string m_step;
};

TEST(RecordStore, AFailureAtAnyStepLeavesNoFileBehind) {
  for (const char* step : {"create", "write", "sync", "close", "rename"}) {
    SCOPED_TRACE(step);
    // A fresh directory for each step ties a leftover file to the step that caused it.
    ScratchDirectory dir;
    FailingSteps steps(step);
    std::string path;
    std::string error;
    EXPECT_FALSE(StoreRecord(dir.Path().string(),
                             Sample(RecordProcedure::NinePoint, "2026-12-16T14:30:05Z"), path,
                             error, steps));
    // The message has to name both the failed step, as in "sync: ", and the directory.
    EXPECT_NE(error.find(std::string(step) + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(dir.Path().string()), std::string::npos) << error;
    EXPECT_TRUE(Names(dir.Path()).empty());
  }
}

TEST(RecordStore, SameTimeAndProcedureTakeTheNextNameAndReadBack) {
  ScratchDirectory dir;
  const ServiceRecord record = Sample(RecordProcedure::FineTune, "2026-12-16T14:30:05Z");
  std::vector<std::string> paths(3);
  for (std::string& path : paths) {
    std::string error;
    ASSERT_TRUE(StoreRecord(dir.Path().string(), record, path, error)) << error;
  }
  // In sorted order "-2.json" and "-3.json" come before ".json", because '-' sorts before '.'; the
  // first record stored is therefore last here. The colons of the time appear as hyphens in the
  // names.
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"2026-12-16T14-30-05Z-fine-tune-2.json",
                                                         "2026-12-16T14-30-05Z-fine-tune-3.json",
                                                         "2026-12-16T14-30-05Z-fine-tune.json"}));
  ServiceRecord back;
  std::string error;
  ASSERT_TRUE(LoadServiceRecord(paths[2], back, error)) << error;
  EXPECT_EQ(back.reports, record.reports);
}

TEST(RecordStore, SinkMakesAPrivateDirectoryOrSaysWhyItCannot) {
  ScratchDirectory dir;
  // None of the three nested directories exists yet, so the sink has to make the parents as well.
  const std::string records = dir.File("data/quorix/records");
  RecordFileSink sink(records, {[] { return std::string("2026-12-16T14:30:05Z"); }, "bench-3",
                                [] { return RecordScreen{"HDMI-1", 1920, 1080, 0, 0, 1.0}; }});
  ServiceRecord record = Sample(RecordProcedure::LedSetup, "");
  std::string error;
  ASSERT_TRUE(sink.KeepRecord(record, error)) << error;
  EXPECT_EQ(sink.LastPath(), records + "/2026-12-16T14-30-05Z-led-setup.json");
  struct stat st {};
  ASSERT_EQ(stat(records.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries, leaving only the permissions:
  // access for the owner and nobody else.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ServiceRecord back;
  ASSERT_TRUE(LoadServiceRecord(sink.LastPath(), back, error)) << error;
  EXPECT_EQ(back.host, "bench-3");
  EXPECT_EQ(back.screen.name, "HDMI-1");
  // Sample sets no version, so a filled one comes from the way through the sink.
  EXPECT_FALSE(back.quorixVersion.empty());

  // A directory that cannot be made (a file stands in its way): a reason, and nothing written.
  dir.Write("blocked", "");
  RecordFileSink blocked(dir.File("blocked/records"), RecordFacts{});
  ServiceRecord other = Sample(RecordProcedure::NinePoint, "");
  EXPECT_FALSE(blocked.KeepRecord(other, error));
  EXPECT_NE(error.find("blocked"), std::string::npos) << error;
  EXPECT_TRUE(blocked.LastPath().empty());
}

TEST(RecordStore, ListShowsTheNewestFirstAndSkipsWhatIsNoRecord) {
  ScratchDirectory dir;
  const std::string d = dir.Path().string();
  std::string path;
  std::string error;
  // The records are stored in the order 09:00, 10:00, then 23:59:59 and 20:00 of the day before,
  // so the expected listing cannot come from the order of storing.
  ServiceRecord verified = Sample(RecordProcedure::NinePoint, "2026-12-16T09:00:00Z");
  ASSERT_TRUE(StoreRecord(d, verified, path, error)) << error;
  RecordVerification failed;
  failed.pass = false;
  // Must come before the next StoreRecord, which overwrites path with the name of its own record.
  ASSERT_TRUE(AttachVerificationToRecord(path, failed, error)) << error;
  ServiceRecord cleared = Sample(RecordProcedure::ClearShortcut, "2026-12-16T10:00:00Z");
  cleared.panel.serial = "";
  cleared.outcome = RecordOutcome::Failed;  // Clear Shortcut that reached no panel
  ASSERT_TRUE(StoreRecord(d, cleared, path, error)) << error;
  ASSERT_TRUE(
      StoreRecord(d, Sample(RecordProcedure::NinePoint, "2026-12-15T23:59:59Z"), path, error));
  // A check that a procedure started meanwhile ended: the record says so, read back as written.
  ASSERT_TRUE(
      StoreRecord(d, Sample(RecordProcedure::NinePoint, "2026-12-15T20:00:00Z"), path, error));
  ASSERT_TRUE(MarkVerificationAbandoned(path, error)) << error;
  ServiceRecord abandoned;
  ASSERT_TRUE(LoadServiceRecord(path, abandoned, error)) << error;
  EXPECT_TRUE(abandoned.verificationAbandoned);
  EXPECT_FALSE(abandoned.verification);
  // Valid JSON with a foreign format: it must be missing from the listing and be reported in
  // skipped with its reason.
  dir.Write("notes.json", "{\"format\": \"other\"}");

  std::vector<std::string> skipped;
  std::vector<std::string> lines;
  for (const ListedRecord& listed : ListRecords(d, &skipped)) {
    lines.push_back(FormatListedRecord(listed));
  }
  // Each line holds time, procedure, outcome, serial, verification and path. An empty serial
  // prints as "-", and so does the verification of a clear-shortcut record, whereas an unchecked
  // nine-point record says "not-verified".
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "2026-12-16T10:00:00Z  clear-shortcut  failed  -  -  " + d +
                           "/2026-12-16T10-00-00Z-clear-shortcut.json",
                       "2026-12-16T09:00:00Z  nine-point  stored  A1B2  fail  " + d +
                           "/2026-12-16T09-00-00Z-nine-point.json",
                       "2026-12-15T23:59:59Z  nine-point  stored  A1B2  not-verified  " + d +
                           "/2026-12-15T23-59-59Z-nine-point.json",
                       "2026-12-15T20:00:00Z  nine-point  stored  A1B2  abandoned  " + d +
                           "/2026-12-15T20-00-00Z-nine-point.json"}));
  // An ASSERT, because the next line indexes skipped[0].
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_NE(skipped[0].find("notes.json: format"), std::string::npos) << skipped[0];
}

}  // namespace
}  // namespace quorix
