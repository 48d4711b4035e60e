// Restoring from a service record: which files are refused before anything is sent, what a
// restore sends, and how it stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dialog/record_sink.h"
#include "app/worker/restore_job.h"
#include "device/output_report.h"
#include "records/record_parameters.h"
#include "records/report_hex.h"
#include "records/restore_file.h"
#include "records/restore_plan.h"
#include "records/restore_send.h"
#include "sim/calibrated_output.h"
#include "sim/panel_device.h"
#include "support/dialog_harness.h"
#include "support/fake_link.h"
#include "support/scratch_directory.h"

namespace quorix {
namespace {

using test_support::DialogHarness;
using test_support::ScratchDirectory;

// A report's 130 hex digits: header code, type, then `fill` in every payload byte.
std::string Hex(int code, int type, int fill = 0) {
  // The first five bytes take ten digits and a terminator, so 16 characters suffice. Code 0xF0
  // with type 0x05 gives "00f0050000": report ID, code, type and two zero bytes.
  char head[16];
  std::snprintf(head, sizeof head, "00%02x%02x0000", code, type);
  std::string hex = head;
  char byte[3];
  std::snprintf(byte, sizeof byte, "%02x", fill);
  // Bytes 0 to 4 are already written, so the fill starts at byte 5 and runs to the last one. With
  // 65 bytes in a report that is 60 fill bytes, or 120 of the 130 digits.
  for (std::size_t k = 5; k < REPORT_SIZE; ++k) {
    hex += byte;
  }
  return hex;
}

// Writes a JSON array of strings. The text is longer than its opening bracket only once an element
// is in, which decides where a comma goes; no elements give "[]". Nothing is escaped, so the
// elements must hold no quotes or backslashes.
std::string List(const std::vector<std::string>& hex) {
  std::string out = "[";
  for (const std::string& h : hex) {
    out += (out.size() > 1 ? ", \"" : "\"") + h + "\"";
  }
  return out + "]";
}

// A record as the program writes it, with the given procedure and restore lists ("" leaves a
// list out) and any further members (`extra`, each with a leading comma).
std::string Record(const std::string& procedure, const std::string& restore,
                   const std::string& before = "", const std::string& serial = "A1B2",
                   const std::string& extra = "") {
  // The arguments are pasted in as they are. A serial may therefore carry a JSON escape, and the
  // lists may be any JSON value, which lets the tests pass "null", "[]" or a bare string where a
  // list belongs.
  std::string text = R"({"format": "quorix-service-record", "version": 1, "procedure": ")" +
                     procedure + R"(", "outcome": "stored", "time": "2026-12-16T14:30:05Z",
    "host": "bench-3",
    "quorix_version": "2.07",
    "panel": {"node": "/dev/hidraw3", "vendor_id": 5943, "product_id": 4393, "release": 256,
              "serial": ")" +
                     serial + R"(", "manufacturer": "", "product": "Panel 65"},
    "screen": {"name": "HDMI-1", "width": 1920, "height": 1080, "x": 0, "y": 0, "scale": 1.0},
    "system_mode": 1, "targets": [], "measured": [], "reports": [], "verification": null)";
  // A member left out and an empty list are different inputs: the first is refused as "missing",
  // the second as "nothing to restore". A test wanting the latter must pass "[]".
  if (!restore.empty()) {
    text += ", \"restore_reports\": " + restore;
  }
  if (!before.empty()) {
    text += ", \"restore_before_reports\": " + before;
  }
  return text + extra + "}";
}

// A member "parameters_before" holding p, each value as given ("null" for one not known).
std::string ParametersBefore(const PanelParameters& p, const std::string& unknown = "") {
  // The text ends in an opening brace only before the first value, so that test places the commas.
  // The names and values come from ParameterValues, so the member follows whatever that function
  // lists.
  std::string text = ", \"parameters_before\": {";
  for (const NamedValue& v : ParameterValues(p)) {
    text += (text.back() == '{' ? "\"" : ", \"") + v.name +
            "\": " + (v.name == unknown ? std::string("null") : std::to_string(*v.value));
  }
  return text + "}";
}

// The store report of `type` built from p, in hex.
std::string Store(std::uint8_t type, const PanelParameters& p) {
  OutputBytes report{};
  BuildOutputReport(COMMAND_STORE, type, OutputPayload{.panel = &p}, report);
  return ReportToHex(report);
}

// What a panel held before a fine tune: its reference pixels are its bases plus its offsets.
PanelParameters Held() {
  // A default PanelParameters has reference pixels of zero, which the reader refuses as unusable
  // in "parameters_before". The sums give tests a state that passes this check.
  PanelParameters p;
  p.refPixel_L = p.ledBase_L + p.Nled_L;
  p.refPixel_R = p.ledBase_R + p.Nled_R;
  return p;
}

// The system mode comes first, then the three quadrant reports. The fills 0 to 3 differ, so a
// report that is lost or out of order shows in a comparison.
const std::string kQuadrants =
    List({Hex(0xF0, 0x05), Hex(0xF0, 0x00, 1), Hex(0xF0, 0x01, 2), Hex(0xF0, 0x10, 3)});

// Most cases change one thing in a record that would otherwise be accepted, so the reason given
// must be about that change. Each case checks both the refusal and a part of its message, because
// a file refused for some other reason would prove nothing about the rule.
TEST(RestorePlan, RefusesFilesThatAreNoRecordToRestore) {
  const std::string good = Record("nine-point", kQuadrants);
  std::string replaced = good;
  // The 12 characters replaced are exactly the member's name, colon, space and digit. The search
  // does not hit "quorix_version", because the quote must stand directly before "version".
  replaced.replace(replaced.find("\"version\": 1"), 12, "\"version\": 2");
  std::string oversized = good;
  // Trailing spaces are valid JSON, so size is the only ground for refusing this text. It ends up
  // exactly one byte over the limit; the subtraction relies on the good record being shorter than
  // RECORD_MAX_BYTES.
  oversized.append(RECORD_MAX_BYTES + 1 - good.size(), ' ');
  struct Case {
    const char* what;
    std::string text;
    // Passed on to ReadRestorePlan: true asks for the reports in "restore_before_reports", false
    // for those in "restore_reports".
    bool before;
    const char* error;  // a part of the reason given
  };
  // What precedes the NUL is a complete, acceptable record, so a reader that stopped at the NUL
  // would take it. The NUL is added as a string of length one because a literal beginning with it
  // would append nothing.
  std::string withNul = good;
  withNul += std::string(1, '\0') + " this is not JSON {[";
  // Changes the first occurrence in a fresh copy, leaving the good record for the next case. The
  // text sought must occur in the record: otherwise find gives npos and replace throws
  // std::out_of_range.
  auto replacing = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  PanelParameters found = Held();  // what the fine tune stored
  // This offset has to differ from the one in Held(). The last case offers this store as the state
  // before, next to the parameters of Held(), and is refused only because the two disagree.
  found.Nled_L = 52;
  found.refPixel_L = found.ledBase_L + 52;
  const std::string fineTuneStore = List({Store(0x02, found)});
  PanelParameters zeros;  // as earlier versions kept the state before: no reference pixels
  // The cases go from the whole text, through the record's members, to single reports. Messages
  // count reports in two ways: a malformed hex string is named by its index from 0, as in
  // "restore_reports[0]", while a command the procedure does not store is named from 1, as in
  // "report 2 of". The damaged hex strings isolate one fault each: dropping two digits leaves 128,
  // adding two makes 132, and "zz" or "01" in front keeps 130.
  const Case cases[] = {
      {"empty", "", false, "not valid JSON"},
      {"malformed", "{\"format\": ", false, "not valid JSON"},
      {"truncated", good.substr(0, good.size() / 2), false, "not valid JSON"},
      {"text after a NUL byte", withNul, false, "a NUL byte at offset"},
      {"oversized", oversized, false, "larger than 1 MiB"},
      {"nested deep", std::string(100, '[') + std::string(100, ']'), false, "nested too deep"},
      {"not an object", "[1, 2]", false, "not a JSON object"},
      {"foreign", R"({"format": "other", "version": 1})", false, "not a Quorix service record"},
      {"other version", replaced, false, "version: not a version this program reads"},
      {"unknown procedure", Record("paint", kQuadrants), false, "procedure: unknown"},
      {"host not a string", replacing(R"("host": "bench-3")", R"("host": 5)"), false,
       "host: not a string"},
      {"time not a time", replacing("2026-12-16T14:30:05Z", "../../x"), false, "time: not a UTC"},
      {"vendor id out of range", replacing("5943", "70000"), false,
       "panel.vendor_id: out of range"},
      {"screen missing",
       replacing(
           R"("screen": {"name": "HDMI-1", "width": 1920, "height": 1080, "x": 0, "y": 0, "scale": 1.0},)",
           ""),
       false, "screen: missing"},
      {"screen width of a wrong type", replacing(R"("width": 1920)", R"("width": "1920")"), false,
       "screen.width: not an integer"},
      {"system mode out of range", replacing(R"("system_mode": 1)", R"("system_mode": 7)"), false,
       "system_mode: not 0, 1 or null"},
      {"unknown outcome", replacing(R"("outcome": "stored")", R"("outcome": "maybe")"), false,
       "outcome: not stored, failed or cancelled"},
      {"failed outcome", replacing(R"("outcome": "stored")", R"("outcome": "failed")"), false,
       "did not all reach the panel (outcome failed)"},
      {"no reports", Record("nine-point", ""), false, "restore_reports: missing"},
      {"empty reports", Record("nine-point", "[]"), false, "nothing to restore"},
      {"not a list", Record("nine-point", "\"00f0\""), false, "restore_reports: not a list"},
      {"too many reports",
       Record("nine-point", List(std::vector<std::string>(MAX_RESTORE_REPORTS + 1, Hex(0xF0, 0)))),
       false, "more reports than any procedure stores"},
      {"short report", Record("nine-point", List({Hex(0xF0, 0x00).substr(2)})), false,
       "restore_reports[0]: not a report of 130 hex digits"},
      {"long report", Record("nine-point", List({Hex(0xF0, 0x00) + "00"})), false,
       "not a report of 130 hex digits"},
      {"not hex", Record("nine-point", List({"zz" + Hex(0xF0, 0x00).substr(2)})), false,
       "not a report of 130 hex digits"},
      {"report ID", Record("nine-point", List({"01" + Hex(0xF0, 0x00).substr(2)})), false,
       "not a store command"},
      {"touch output in a nine-point record", Record("nine-point", List({Hex(0x01, 0x00)})), false,
       "report 1 of \"restore_reports\" is not a store command of a nine-point run"},
      {"area in a nine-point record",
       Record("nine-point", List({Hex(0xF0, 0x00), Hex(0xF0, 0x14)})), false, "report 2 of"},
      {"quadrants in a fine tune record", Record("fine-tune", List({Hex(0xF0, 0x00)})), false,
       "not a store command of a fine-tune run"},
      {"the LED setup's parameters in a fine tune record",
       Record("fine-tune", List({Hex(0xF0, 0x02, 7), Hex(0xF0, 0x06, 1)})), false,
       "report 2 of \"restore_reports\" is not a store command of a fine-tune run"},
      {"the LED setup's parameters before a fine tune",
       Record("fine-tune", fineTuneStore, List({Store(0x02, Held()), Store(0x06, Held())}), "A1B2",
              ParametersBefore(Held())),
       true, "report 2 of \"restore_before_reports\" is not a store command of a fine-tune run"},
      {"system mode in a shortcut record", Record("shortcut-areas", List({Hex(0xF0, 0x05)})), false,
       "not a store command"},
      {"parameter mode in an LED setup record", Record("led-setup", List({Hex(0x02, 0x01)})), false,
       "not a store command"},
      {"before of a nine-point record", Record("nine-point", kQuadrants, kQuadrants), true,
       "--before needs a record of a fine tune or an LED setup"},
      {"before without parameters", Record("fine-tune", fineTuneStore, fineTuneStore), true,
       "no \"parameters_before\""},
      {"a value before not known",
       Record("fine-tune", fineTuneStore, "null", "A1B2", ParametersBefore(Held(), "Nled_R")), true,
       "the panel's Nled_R before the fine tune is not known"},
      {"reference pixels of zero, as earlier versions kept them",
       Record("fine-tune", fineTuneStore, List({Store(0x02, zeros)}), "A1B2",
              ParametersBefore(zeros)),
       true, "\"parameters_before\" are unusable"},
      {"before reports that do not send the parameters before",
       Record("fine-tune", fineTuneStore, fineTuneStore, "A1B2", ParametersBefore(Held())), true,
       "report 1 of \"restore_before_reports\" does not send the \"parameters_before\""},
  };
  for (const Case& c : cases) {
    // A new plan and reason for each case, so that a message left by the previous one cannot
    // satisfy the search below.
    RestorePlan plan;
    std::string error;
    EXPECT_FALSE(ReadRestorePlan(c.text, c.before, plan, error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

// The accepting side of the per-procedure rule: each name is paired with store reports it may
// hold. The "restore" row mixes types from several procedures, since a restore's own record can
// come from any of them.
TEST(RestorePlan, EachProcedureRestoresItsOwnStores) {
  struct Case {
    const char* procedure;
    std::vector<std::string> reports;
  };
  const Case cases[] = {
      {"nine-point", {Hex(0xF0, 0x05), Hex(0xF0, 0x00, 1), Hex(0xF0, 0x01, 2), Hex(0xF0, 0x10, 3)}},
      {"fine-tune", {Hex(0xF0, 0x02, 7)}},
      {"led-setup", {Hex(0xF0, 0x06, 1), Hex(0xF0, 0x02, 2)}},
      {"shortcut-areas", {Hex(0xF0, 0x14, 4), Hex(0xF0, 0x15, 5)}},
      {"clear-shortcut", {Hex(0xF0, 0x14, 0xFF), Hex(0xF0, 0x15, 0xFF)}},
      {"restore", {Hex(0xF0, 0x06), Hex(0xF0, 0x00), Hex(0xF0, 0x15)}},
  };
  for (const Case& c : cases) {
    RestorePlan plan;
    std::string error;
    ASSERT_TRUE(ReadRestorePlan(Record(c.procedure, List(c.reports)), false, plan, error))
        << c.procedure << ": " << error;
    EXPECT_EQ(plan.procedureName, c.procedure);
    ASSERT_EQ(plan.reports.size(), c.reports.size()) << c.procedure;
    for (std::size_t k = 0; k < c.reports.size(); ++k) {
      // Rebuilds the digits from the code, the type and the last payload byte, which holds the
      // fill. For the cleared shortcut areas these are 0xF0, 0x14 and 0xFF. Only these three bytes
      // of the plan are compared.
      EXPECT_EQ(Hex(plan.reports[k][1], plan.reports[k][2], plan.reports[k][64]), c.reports[k])
          << c.procedure << " report " << k;
    }
  }
}

TEST(RestorePlan, BeforePicksTheEarlierReportsAndTheQuestionSaysWhat) {
  PanelParameters found = Held();
  // The left reference pixel shows up in byte 6 of the store report, so 0x22 here and 0x11 below
  // tell which of the two lists a plan was read from.
  found.refPixel_L = 0x22;
  PanelParameters held = Held();
  held.refPixel_L = 0x11;
  // The offset is recomputed so that base plus offset still gives the reference pixel. The same
  // values go into the report and into "parameters_before", as a restore of the state before
  // requires the two to agree.
  held.Nled_L = held.refPixel_L - held.ledBase_L;
  const std::string text = Record("fine-tune", List({Store(0x02, found)}),
                                  List({Store(0x02, held)}), "A1B2", ParametersBefore(held));
  RestorePlan after;
  RestorePlan before;
  std::string error;
  // Both plans come from the same text; only the flag differs, so any difference between them is
  // due to it.
  ASSERT_TRUE(ReadRestorePlan(text, false, after, error)) << error;
  ASSERT_TRUE(ReadRestorePlan(text, true, before, error)) << error;
  ASSERT_EQ(after.reports.size(), 1u);
  ASSERT_EQ(before.reports.size(), 1u);
  EXPECT_EQ(after.reports[0][6], 0x22);
  EXPECT_EQ(before.reports[0][6], 0x11);
  EXPECT_EQ(RestoreQuestion(before),
            "Restore the parameters as they were before the fine tune of 2026-12-16T14:30:05Z\n"
            "  panel: serial A1B2, Panel 65\n"
            "  screen: HDMI-1 (1920 x 1080)\n"
            "1 report goes to the attached panel.");
}

TEST(RestorePlan, TheQuestionShowsNoControlCharactersOfTheFile) {
  RestorePlan plan;
  std::string error;
  // The doubled backslashes put JSON escapes into the file text, and the parser turns them into
  // the real ESC and BEL characters. The question must show one question mark for each, as a
  // terminal would otherwise act on them instead of printing them.
  ASSERT_TRUE(ReadRestorePlan(Record("nine-point", kQuadrants, "", "\\u001b]0;x\\u0007A1"), false,
                              plan, error))
      << error;
  const std::string question = RestoreQuestion(plan);
  EXPECT_EQ(question.find('\x1b'), std::string::npos);
  EXPECT_NE(question.find("serial ?]0;x?A1"), std::string::npos) << question;
}

// Covers what comes before parsing: a path that does not exist, a directory, and a file over the
// size limit. The last read succeeds with the same plan and error objects, and its count of four
// shows that the refused reads left no reports behind.
TEST(RestoreFile, RefusesWhatIsNoRegularFileAndReadsARecord) {
  ScratchDirectory dir;
  RestorePlan plan;
  std::string error;
  EXPECT_FALSE(ReadRestoreFile(dir.File("missing.json"), false, plan, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  EXPECT_FALSE(ReadRestoreFile(dir.Path().string(), false, plan, error));
  // The stream is a temporary, destroyed at the end of the statement. That flushes and closes the
  // file before it is read on the next line.
  std::ofstream(dir.File("big.json")) << std::string(RECORD_MAX_BYTES + 1, ' ');
  EXPECT_FALSE(ReadRestoreFile(dir.File("big.json"), false, plan, error));
  EXPECT_NE(error.find("larger than 1 MiB"), std::string::npos) << error;
  std::ofstream(dir.File("record.json")) << Record("nine-point", kQuadrants);
  EXPECT_TRUE(ReadRestoreFile(dir.File("record.json"), false, plan, error)) << error;
  EXPECT_EQ(plan.reports.size(), 4u);
}

RestorePlan NinePointPlan(const std::string& serial = "A1B2") {
  RestorePlan plan;
  std::string error;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot be
  // used in a function that returns one. A failed read is reported and the plan is still handed
  // back.
  EXPECT_TRUE(ReadRestorePlan(Record("nine-point", kQuadrants, "", serial), false, plan, error))
      << error;
  return plan;
}

TEST(DialogRestore, AnotherPanelNeedsForce) {
  DialogHarness h;
  h.link.serial = "C3D4";
  // The serials are compared before the first write: the outcome lists no report, and the log is
  // checked as well, so a write missing from the outcome would still be noticed.
  const RestoreOutcome refused = h.dlg.Restore(NinePointPlan(), false);
  EXPECT_TRUE(refused.sent.empty());
  EXPECT_EQ(RestoreError(refused),
            "the record is of the panel with serial A1B2, the attached panel has serial C3D4; "
            "--force restores it anyway");
  EXPECT_TRUE(h.Entries({"send"}).empty());

  const RestoreOutcome forced = h.dlg.Restore(NinePointPlan(), true);
  EXPECT_TRUE(forced.Complete());
  EXPECT_EQ(h.link.Sent().size(), 4u);
}

// Keeps the records the dialog hands over.
class RecordList : public IRecordSink {
 public:
  // Stores a copy, so the test can look at the record after the restore has returned. Returning
  // true reports success, and the error text is left untouched.
  bool KeepRecord(ServiceRecord& record, std::string&) override {
    records.push_back(record);
    return true;
  }
  std::vector<ServiceRecord> records;
};

TEST(DialogRestore, PausesBeforeEachReportAndStopsAtTheFirstRefusal) {
  DialogHarness h;
  RecordList sink;
  h.dlg.SetRecordSink(&sink);
  h.link.serial = "A1B2";
  // Counted from 1: the system mode is accepted and the first quadrant report is refused. Two of
  // the four reports are then tried, and the remaining two must not be.
  h.link.refuseWrite = 2;
  const RestoreOutcome outcome = h.dlg.Restore(NinePointPlan(), false);
  EXPECT_FALSE(outcome.Complete());
  ASSERT_EQ(outcome.sent.size(), 2u);
  std::array<CoefficientSet, 4> sets{};
  // Only the system mode was accepted, and it carries no coefficients, so the dialog must not
  // claim a calibration from the plan it was given.
  EXPECT_FALSE(h.dlg.StoredCalibration(sets)) << "no quadrant set reached the panel";
  EXPECT_TRUE(outcome.sent[0].accepted);
  EXPECT_FALSE(outcome.sent[1].accepted);
  // The order matters as much as the entries: a pause stands before every report, the first
  // included, and nothing follows the refusal, not even a pause.
  EXPECT_EQ(h.Entries({"send", "pause"}),
            (test_support::Log{"pause 100", "send f0 05 ok", "pause 100", "send f0 00 refused"}));
  EXPECT_NE(RestoreError(outcome).find("refused report 2 of 4 (0xF0, 0x00)"), std::string::npos)
      << RestoreError(outcome);
  // Derived here from an equal plan and the same outcome, to compare with what the dialog gave its
  // sink. Both must list the refused report too, marked as not accepted.
  const RestoreRecordData record = RecordOfRestore(NinePointPlan(), outcome);
  ASSERT_EQ(record.reports.size(), 2u);
  EXPECT_FALSE(record.reports[1].accepted);
  // The restore's own record: every report sent, only the accepted one to put back.
  ASSERT_EQ(sink.records.size(), 1u);
  const ServiceRecord& kept = sink.records[0];
  EXPECT_EQ(kept.procedure, RecordProcedure::Restore);
  EXPECT_EQ(kept.reports, record.reports);
  ASSERT_EQ(kept.restoreReports.size(), 1u);
  EXPECT_EQ(kept.restoreReports[0], record.reports[0].bytes);
  EXPECT_EQ(kept.restoredFrom, record.restoredFrom);
}

// The one runner of a restore, as quorix-ctl uses it on a panel it opened itself (no dialog): the
// panel keeps what it took before its first refusal and nothing after it.
TEST(RestoreRunner, ThePanelHoldsWhatItTookBeforeTheFirstRefusal) {
  std::array<CoefficientSet, 4> sets{};
  for (std::size_t q = 0; q < sets.size(); ++q) {
    for (std::size_t k = 0; k < sets[q].size(); ++k) {
      // Gives each coefficient its own value: set 0 starts at 0.25, set 1 at 2.25. Quarters are
      // exact in binary floating point, so the panel's mappings can be compared for equality.
      sets[q][k] = 0.25 * static_cast<double>(8 * q + k + 1);
    }
  }
  RestorePlan plan;
  for (const std::uint8_t type :
       {STORE_OS_MODE, STORE_QUADRANTS_0_2, STORE_QUADRANTS_1_2, STORE_QUADRANT_3}) {
    // emplace_back returns the new element, which is filled in place. The payload is the same for
    // all four reports, and the type decides which part of it is encoded. The plan is built
    // directly, without a record or its reader.
    BuildOutputReport(COMMAND_STORE, type, OutputPayload{.quadCoef = &sets, .osMode = 0},
                      plan.reports.emplace_back());
  }
  sim::PanelDevice panel(sim::PanelConfig{});
  test_support::FakeLink link;
  // Connects the link to the simulated panel, so the checks below look at the panel's own state
  // and not just at what was written. The panel is captured by reference and must outlive the
  // link's use of it.
  link.device = [&panel](const std::uint8_t* report, std::size_t length) {
    panel.Receive(report, length);
  };
  ASSERT_TRUE(link.Open("hid-0"));
  link.refuseWrite = 3;
  std::vector<int> pauses;
  // The pause is passed in as a function, so the test notes the requested milliseconds instead of
  // waiting. Three entries for three attempts show that the refused report had its pause too.
  const RestoreOutcome outcome =
      SendRestoreReports(plan, link, [&pauses](int ms) { pauses.push_back(ms); });

  ASSERT_EQ(outcome.sent.size(), 3u);
  EXPECT_TRUE(outcome.sent[1].accepted);
  EXPECT_FALSE(outcome.sent[2].accepted);
  EXPECT_EQ(pauses, (std::vector<int>{100, 100, 100}));
  EXPECT_NE(RestoreError(outcome).find("refused report 3 of 4 (0xF0, 0x01)"), std::string::npos)
      << RestoreError(outcome);
  // The unsent and refused quadrants must still equal the factory mappings. Quadrant 2 is not
  // compared, as both the accepted 0_2 report and the refused 1_2 report name it.
  const sim::QuadrantMappings factory = sim::FactoryMappings();
  EXPECT_EQ(panel.OsMode(), 0);
  EXPECT_EQ(panel.StoredMappings()[0], sets[0]);
  EXPECT_EQ(panel.StoredMappings()[1], factory[1]);
  EXPECT_EQ(panel.StoredMappings()[3], factory[3]);
}

TEST(DialogRestore, NothingIsSentWhileThePanelIsClosedOrAProcedureRuns) {
  DialogHarness h;
  h.link.serial = "A1B2";
  h.dlg.OnCommand(1021);  // the fine tune starts
  ASSERT_TRUE(h.dlg.ProcedureRunning());
  h.log.Clear();
  // Force is given in both attempts, so the serial cannot be the reason for refusing: force lifts
  // that check alone, not the need for an open, idle panel.
  EXPECT_NE(h.dlg.Restore(NinePointPlan(), true).refusal.find("a procedure runs"),
            std::string::npos);
  h.dlg.OnCommand(1053);
  h.dlg.OnCommand(1010);  // closeUSB
  h.log.Clear();
  EXPECT_EQ(h.dlg.Restore(NinePointPlan(), true).refusal, "no panel is open");
  EXPECT_TRUE(h.Entries({"send"}).empty());
}

TEST(DialogRestore, AJobTheDialogDidNotTakeInTimeIsNeverSent) {
  DialogHarness h;
  h.link.serial = "A1B2";
  RestoreJob late(NinePointPlan(), false);
  // With both waits at zero the job has not been run when the caller gives up. Giving up has to
  // withdraw the job, because the caller is told that nothing was sent and a later Run must keep
  // that true.
  EXPECT_NE(late.Wait(std::chrono::milliseconds(0), std::chrono::milliseconds(0))
                .refusal.find("nothing was sent"),
            std::string::npos);
  late.Run(h.dlg);  // the dialog's thread comes to it afterwards
  EXPECT_TRUE(h.Entries({"send"}).empty());

  RestoreJob taken(NinePointPlan(), false);
  taken.Run(h.dlg);
  // The job has already run, so its result is ready and even a wait of zero returns it. The four
  // writes counted next are all the link has seen, which also shows that the late job added none.
  EXPECT_TRUE(taken.Wait(std::chrono::milliseconds(0), std::chrono::milliseconds(0)).Complete());
  EXPECT_EQ(h.link.Sent().size(), 4u);
}

// The nine-point golden run's store reports, as its transcript shows them sent.
std::vector<std::string> GoldenStoreReports() {
  std::ifstream transcript(std::filesystem::path(QUORIX_GOLDEN_DIR) / "nine_point_english.out");
  std::vector<std::string> reports;
  for (std::string line; std::getline(transcript, line);) {
    // "00f0" is the report ID followed by the store code, and the ending keeps accepted writes
    // only. The digits start after the five characters of "send ". If the transcript cannot be
    // opened the list is empty, which the caller's count of four catches.
    if (line.starts_with("send 00f0") && line.ends_with(" ok")) {
      reports.push_back(line.substr(5, 2 * REPORT_SIZE));
    }
  }
  return reports;
}

TEST(DialogRestore, SendsTheBytesTheNinePointRunSent) {
  const std::vector<std::string> stored = GoldenStoreReports();
  ASSERT_EQ(stored.size(), 4u);  // the system mode and the three quadrant reports
  RestorePlan plan;
  std::string error;
  ASSERT_TRUE(ReadRestorePlan(Record("nine-point", List(stored), "", ""), false, plan, error))
      << error;
  DialogHarness h;
  ASSERT_TRUE(h.dlg.Restore(plan, false).Complete());
  const auto sent = h.link.Sent();
  ASSERT_EQ(sent.size(), stored.size());
  for (std::size_t k = 0; k < sent.size(); ++k) {
    std::string hex;
    for (const std::uint8_t b : sent[k]) {
      char two[3];
      // The digits are formatted here and not with ReportToHex, so this comparison does not depend
      // on the program's own conversion.
      std::snprintf(two, sizeof two, "%02x", b);
      hex += two;
    }
    EXPECT_EQ(hex, stored[k]) << "report " << k;
  }
  // The sensor view's calibration is the restored one: its sets give the same reports again.
  std::array<CoefficientSet, 4> sets{};
  ASSERT_TRUE(h.dlg.StoredCalibration(sets));
  // Starts at 1 because report 0 is the system mode, which holds no coefficients. Byte 2 of each
  // sent report is its type and selects the quadrants to encode again.
  for (std::size_t k = 1; k < stored.size(); ++k) {
    OutputBytes again{};
    BuildOutputReport(COMMAND_STORE, sent[k][2], OutputPayload{.quadCoef = &sets}, again);
    EXPECT_EQ(ReportToHex(again), stored[k]) << "report " << k;
  }
}

}  // namespace
}  // namespace quorix
