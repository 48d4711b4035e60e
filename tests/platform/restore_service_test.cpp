// A restore handed to the running program over the control socket: the request line, and the
// round trip to a dialog worker that sends the record's reports on its own thread and keeps the
// restore's record as the program's other records (the window's site and technician in it).
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "app/worker/dialog_worker.h"
#include "platform/control/control_socket.h"
#include "platform/control/restore_request.h"
#include "platform/control/restore_service.h"
#include "platform/qt/records/service_records.h"
#include "platform/records/record_file_sink.h"
#include "platform/records/record_store.h"
#include "records/record_reader.h"
#include "support/fake_host.h"
#include "support/fake_link.h"
#include "support/scratch_directory.h"

namespace quorix {
namespace {

using test_support::FakeHost;
using test_support::FakeLink;
using test_support::ScratchDirectory;

// A valid request survives formatting and parsing unchanged, while a path that can't be sent
// formats to an empty string, which is how the caller learns of the refusal.
TEST(RestoreRequestTest, CarriesAnAbsolutePathAndTheTwoOptions) {
  // The path with a space shows that the path runs to the end of the line; each option is set
  // alone in one case, so swapping the two would fail.
  for (const RestoreRequest& r :
       {RestoreRequest{"/home/a/b c.json", false, false}, RestoreRequest{"/r.json", true, false},
        RestoreRequest{"/r.json", false, true}}) {
    const std::string line = FormatRestoreRequest(r);
    // The formatted line is parsed with a newline after it, so the parser has to leave that
    // newline out of the path.
    const std::optional<RestoreRequest> back = ParseRestoreRequest(line + "\n");
    ASSERT_TRUE(back) << line;
    EXPECT_EQ(back->path, r.path);
    EXPECT_EQ(back->before, r.before);
    EXPECT_EQ(back->force, r.force);
  }
  EXPECT_EQ(FormatRestoreRequest({"relative.json", false, false}), "");
  EXPECT_EQ(FormatRestoreRequest({"/a\nb.json", false, false}), "");
  // The slash plus MAX_RESTORE_REQUEST letters makes the path alone one character longer than that
  // constant.
  EXPECT_EQ(FormatRestoreRequest({"/" + std::string(MAX_RESTORE_REQUEST, 'a'), false, false}), "");
  // In turn: a relative path, an option other than 0 or 1, an empty path, options run together,
  // two other commands and an empty line.
  for (const char* line :
       {"restore-record 0 0 r.json", "restore-record 2 0 /r.json", "restore-record 0 0 ",
        "restore-record 00 /r.json", "restore /r.json", "calibrate", ""}) {
    EXPECT_FALSE(ParseRestoreRequest(line)) << line;
  }
}

// Builds one report as hex text. The head gives bytes 0 to 4, with `type` at byte 2, and the loop
// fills the rest up to REPORT_SIZE: Report(0x05, 0) is 00f0050000 followed by zeros. Any nonzero
// `fill` gives 7f bytes, and `type` must fit in two hex digits.
std::string Report(int type, int fill) {
  char head[16];
  std::snprintf(head, sizeof head, "00f0%02x0000", type);
  std::string hex = head;
  for (std::size_t k = 5; k < REPORT_SIZE; ++k) {
    hex += fill == 0 ? "00" : "7f";
  }
  return hex;
}

class RestoreServiceTest : public ::testing::Test {
 protected:
  // The sink is set before the worker starts, and the restore handler is registered before the
  // server can accept a request.
  void SetUp() override {
    link.serial = "A1B2";
    worker.SetRecordSink(&records);
    worker.Start();
    ServeRestoreRequests(server, worker);
    ASSERT_EQ(server.Start(dir.File("ctl"), [](int) { return std::string(); }), "");
  }
  // Restore requests are carried out by the worker, so the server stops taking them before the
  // worker closes.
  void TearDown() override {
    server.Stop();
    worker.Close();
  }

  // Writes a nine-point record of the panel with `serial` and asks the program to restore it.
  ControlResult Restore(const std::string& serial, bool force, std::string& reply) {
    const std::string path = dir.File("record.json");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // request is sent. `serial` goes into the JSON unescaped and must hold no quote or backslash.
    std::ofstream(path) << R"({"format": "quorix-service-record", "version": 1,
      "procedure": "nine-point", "outcome": "stored", "time": "2026-12-16T14:30:05Z",
      "host": "bench", "quorix_version": "2.07",
      "panel": {"node": "", "vendor_id": 0, "product_id": 0, "release": 0, "serial": ")"
                        << serial << R"(", "manufacturer": "", "product": ""},
      "screen": {"name": "", "width": 0, "height": 0, "x": 0, "y": 0, "scale": 1.0},
      "system_mode": 1, "targets": [], "measured": [], "reports": [], "verification": null,
      "restore_reports": [")"
                        << Report(0x05, 0) << R"(", ")" << Report(0x00, 1) << R"("]})";
    return SendControlRequest(dir.File("ctl"), FormatRestoreRequest({path, false, force}), reply);
  }

  // Declaration order matters: `records` uses `dir` and `visit`, and `worker` uses `link` and
  // `host`, so each is built after what it needs and destroyed before it.
  ScratchDirectory dir;
  FakeLink link;
  FakeHost host;
  RecordVisitSource visit;  // what the window's fields hold
  // The clock is fixed, and the last function reads `visit` when it is called, so fields set after
  // construction still reach a record.
  RecordFileSink records{dir.File("records"),
                         {[] { return std::string("2026-12-17T09:00:00Z"); }, "bench", nullptr,
                          [this] { return visit.Current(); }}};
  DialogWorker worker{link, host};
  ControlServer server;
};

TEST_F(RestoreServiceTest, TheWorkerSendsTheRecordsReports) {
  visit.Set({"Harbour Clinic", "Ana Ruiz"});  // typed into the window after the start
  std::string reply;
  ASSERT_EQ(Restore("A1B2", false, reply), ControlResult::Done) << reply;
  const auto sent = link.Sent();
  // Read without waiting: the Done reply has to come after both reports have gone out.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0][2], 0x05);
  EXPECT_EQ(sent[1][2], 0x00);
  EXPECT_EQ(sent[1][64], 0x7f);

  ServiceRecord kept;
  std::string error;
  ASSERT_TRUE(LoadServiceRecord(records.LastPath(), kept, error)) << error;
  // The file sent in says nine-point and names no site or technician, so these values show a new
  // record filled from `visit`.
  EXPECT_EQ(kept.procedure, RecordProcedure::Restore);
  EXPECT_EQ(kept.site, "Harbour Clinic");
  EXPECT_EQ(kept.technician, "Ana Ruiz");
}

TEST_F(RestoreServiceTest, AnotherPanelIsRefusedUnlessForced) {
  std::string reply;
  ASSERT_EQ(Restore("C3D4", false, reply), ControlResult::Refused);
  EXPECT_EQ(reply,
            "error: the record is of the panel with serial C3D4, the attached panel has serial "
            "A1B2; --force restores it anyway\n");
  // Nothing went out on the refusal, so the two reports counted below all belong to the forced
  // restore.
  EXPECT_TRUE(link.Sent().empty());
  ASSERT_EQ(Restore("C3D4", true, reply), ControlResult::Done) << reply;
  EXPECT_EQ(link.Sent().size(), 2u);
}

TEST_F(RestoreServiceTest, ARefusedFileSendsNothing) {
  std::ofstream(dir.File("other.json")) << R"({"format": "other"})";
  std::string reply;
  EXPECT_EQ(SendControlRequest(dir.File("ctl"),
                               FormatRestoreRequest({dir.File("other.json"), false, false}), reply),
            ControlResult::Refused);
  // A serial mismatch is answered with Refused too; the text shows that the file's format was the
  // reason here.
  EXPECT_NE(reply.find("not a Quorix service record"), std::string::npos) << reply;
  EXPECT_TRUE(link.Sent().empty());
}

}  // namespace
}  // namespace quorix
