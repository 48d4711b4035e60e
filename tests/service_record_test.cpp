// The service record's JSON: what the writer produces reads back the same, and the reader refuses
// what a restore must not trust.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "records/record_reader.h"
#include "records/record_writer.h"
#include "records/report_hex.h"

namespace quorix {
namespace {

// Builds a recognisable report: the command in byte 1, its type in byte 2, and a running pattern
// from byte 5 on, while bytes 0, 3 and 4 stay 0. With fill 1, byte 5 is 6 and byte 64 is 65.
// Different fills give different bytes, so swapped or shifted reports show up in a comparison.
OutputBytes Report(std::uint8_t code, std::uint8_t type, std::uint8_t fill) {
  OutputBytes r{};
  r[1] = code;
  r[2] = type;
  for (std::size_t i = 5; i < r.size(); ++i) {
    r[i] = static_cast<std::uint8_t>(fill + i);
  }
  return r;
}

// Every field filled, with values a careless writer or reader would lose: fractions, a cleared
// (NaN) coefficient, numbers beyond 16 bits, strings that need escapes.
ServiceRecord FullRecord() {
  ServiceRecord r;
  r.procedure = RecordProcedure::ShortcutAreas;
  r.time = "2026-12-16T14:30:05Z";
  r.host = "bench-3";
  r.quorixVersion = "2.07";
  r.site = "Harbour Clinic \"North\", 台北";
  r.technician = "Mei Lin";
  r.panel = {"/dev/hidraw3", 4660, 22136, 256, "A1B2", "Maker \"A\"", "Panel\n65"};
  // The negative x is that of a screen left of the desktop's origin; a writer or reader using
  // unsigned numbers would lose it.
  r.screen = {"HDMI-1", 1920, 1080, -1280, 0, 1.25};
  r.systemMode = 1;
  r.targets = {{96, 54}, {1823.5, 1025}};
  // Must have as many points as the targets, because the reader refuses a record where the two
  // differ.
  r.measured = {{12, 30}, {3990.25, 2811}};
  // Four zeroed sets, of which only the third is filled. A third and -2.5e-7 come back equal only
  // if the writer keeps every digit of a double.
  r.coefficients = std::array<CoefficientSet, 4>{};
  (*r.coefficients)[2] = {1.0 / 3, -2.5e-7, 1e9, 0, 1, 2, 3, 4};
  r.outcome = RecordOutcome::Failed;
  // The empty optional stands for a parameter without a value, which must come back empty and not
  // as 0.
  r.parametersBefore =
      std::vector<NamedValue>{{"L1", 4800}, {"ledBase_L", -11}, {"Nled_R", std::nullopt}};
  r.parametersAfter = std::vector<NamedValue>{{"L1", 4810}, {"ledBase_L", 70000}};
  CoefficientSet cleared{};
  // JSON has no way to write NaN as a number, so the writer and the reader must agree on something
  // else for a cleared coefficient.
  cleared.fill(std::nan(""));
  r.areas = std::vector<RecordArea>{{{1, 2, 3, 4, 5, 6, 7, 8}, {{1, 2}, {3, 4}}}, {cleared, {}}};
  // One report is accepted and one refused, in keeping with the failed outcome above. Only the
  // accepted one appears among the restore reports.
  r.reports = {{Report(0xF0, 0x14, 1), true}, {Report(0xF0, 0x15, 2), false}};
  r.restoreReports = {Report(0xF0, 0x14, 1)};
  r.restoreBeforeReports = std::vector<OutputBytes>{Report(0xF0, 0x06, 3)};
  r.restoredFrom = "2026-12-16T14-30-05Z-nine-point.json";
  r.verification = RecordVerification{
      12.0,
      false,
      3.1,
      14.5,
      true,
      // The last cross's touch never reached the check's screen: no desktop point, no error.
      {{{1, 2}, {3, 4}, {5, 6}, 2.8, 0.75},
       {{7, 8}, {9, 10}, {11, 12}, 14.5, {}},
       {{13, 14}, {}, {15, 16}, 0, {}, false}},
      2,
      {}};
  // Filled on its own after the verification, whose last member was left empty above, so the round
  // trip covers this optional part too.
  r.verification->desktopMap =
      RecordDesktopMap{"RIGHT-1",
                       {"X input device 12 (...): its touches are spread over the whole desktop"},
                       {"X11: device 12 (Panel) mapped to RIGHT-1: 0.5 0 0.5 0 1 0 0 0 1"},
                       {"X input device 12 (...): mapped to RIGHT-1, the panel's screen"}};
  return r;
}

// Compares field by field, so a failure names the field that was lost. The areas need their own
// loop because a cleared coefficient is NaN, and NaN is not equal even to itself; a plain
// comparison would fail on a correct round trip.
void ExpectSameRecord(const ServiceRecord& a, const ServiceRecord& b) {
  EXPECT_EQ(a.procedure, b.procedure);
  EXPECT_EQ(a.outcome, b.outcome);
  EXPECT_EQ(a.time, b.time);
  EXPECT_EQ(a.host, b.host);
  EXPECT_EQ(a.quorixVersion, b.quorixVersion);
  EXPECT_EQ(a.site, b.site);
  EXPECT_EQ(a.technician, b.technician);
  EXPECT_EQ(a.panel, b.panel);
  EXPECT_EQ(a.screen, b.screen);
  EXPECT_EQ(a.systemMode, b.systemMode);
  EXPECT_EQ(a.targets, b.targets);
  EXPECT_EQ(a.measured, b.measured);
  EXPECT_EQ(a.coefficients, b.coefficients);
  EXPECT_EQ(a.parametersBefore, b.parametersBefore);
  EXPECT_EQ(a.parametersAfter, b.parametersAfter);
  // Stops here if only one record has areas, since the loop below reads both. An assertion leaves
  // just this function; the test that called it goes on.
  ASSERT_EQ(a.areas.has_value(), b.areas.has_value());
  if (a.areas) {
    ASSERT_EQ(a.areas->size(), b.areas->size());
    for (std::size_t i = 0; i < a.areas->size(); ++i) {
      for (std::size_t k = 0; k < 8; ++k) {
        const double x = (*a.areas)[i].coefficients[k];
        const double y = (*b.areas)[i].coefficients[k];
        EXPECT_TRUE(x == y || (std::isnan(x) && std::isnan(y))) << i << " " << k;
      }
      EXPECT_EQ((*a.areas)[i].corners, (*b.areas)[i].corners);
    }
  }
  EXPECT_EQ(a.reports, b.reports);
  EXPECT_EQ(a.restoreReports, b.restoreReports);
  EXPECT_EQ(a.restoreBeforeReports, b.restoreBeforeReports);
  EXPECT_EQ(a.restoredFrom, b.restoredFrom);
  EXPECT_EQ(a.verification, b.verification);
}

TEST(ServiceRecordJson, RoundTripKeepsEveryField) {
  const ServiceRecord full = FullRecord();
  ServiceRecord minimal;  // a record with only the fields every procedure has
  minimal.procedure = RecordProcedure::ClearShortcut;
  minimal.time = "2026-01-01T00:00:00Z";
  // The full record shows that nothing is lost, the minimal one that absent parts stay absent and
  // are not filled with defaults.
  for (const ServiceRecord& original : {full, minimal}) {
    const std::string text = WriteServiceRecord(original);
    ServiceRecord back;
    std::string error;
    ASSERT_TRUE(ReadServiceRecord(text, back, error)) << error;
    ExpectSameRecord(original, back);
    // Writing the record again must give the same text byte for byte. This also catches a field
    // that ExpectSameRecord does not compare.
    EXPECT_EQ(WriteServiceRecord(back), text);
  }
}

TEST(ServiceRecordJson, ReportsAreLowerCaseHexOfEveryByte) {
  OutputBytes r{};
  for (std::size_t i = 0; i < r.size(); ++i) {
    // Only the low 8 bits are kept: byte 2 is 0xA0 + 74 = 0xEA, while byte 3 is 271 and wraps to
    // 0x0F, a value that needs its leading zero. As 37 is odd, all 65 bytes differ, so a swap of
    // two would show.
    r[i] = static_cast<std::uint8_t>(i * 37 + 0xA0);
  }
  const std::string hex = ReportToHex(r);
  // Two digits for each of the 65 bytes, without separators.
  ASSERT_EQ(hex.size(), 130u);
  EXPECT_EQ(hex.substr(0, 6), "a0c5ea");
  EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
  OutputBytes back{};
  ASSERT_TRUE(ReportFromHex(hex, back));
  EXPECT_EQ(back, r);
}

// Replaces the first occurrence of from in text with to.
std::string Edit(std::string text, const std::string& from, const std::string& to) {
  // A pattern that is not found fails the test at once. Otherwise a change in the writer's layout
  // could leave a row checking an unedited record.
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(ServiceRecordJson, RefusesWhatARestoreMustNotTrust) {
  const std::string good = WriteServiceRecord(FullRecord());
  // The same bytes also stand under the sent reports, which is why the rows below search for them
  // together with the "restore_reports" key.
  const std::string hex = ReportToHex(FullRecord().restoreReports[0]);
  struct Case {
    std::string text;
    std::string errorStart;
  };
  // Each row breaks one thing in a record that is otherwise good, so the error must name that
  // field. Edit changes the first match only, and the values choose the place: "L1": 4800 is in
  // the parameters before, 4810 in those after. Limits are tried just past the end: a release of
  // 65536 needs 17 bits, and 4294967296 is 2 to the power 32. Cutting two digits from the hex
  // leaves 128 of 130.
  const Case cases[] = {
      {"", "not valid JSON"},
      {good.substr(0, good.size() / 2), "not valid JSON"},
      {"[1, 2]", "record: not a JSON object"},
      {Edit(good, "quorix-service-record", "other-record"), "format:"},
      {Edit(good, "\"version\": 1", "\"version\": 2"), "version:"},
      {Edit(good, "\"version\": 1", "\"version\": \"1\""), "version: not an integer"},
      {Edit(good, "\"shortcut-areas\"", "\"erase-all\""), "procedure: unknown"},
      {Edit(good, "\"host\"", "\"hostname\""), "host: missing"},
      {Edit(good, "\"Mei Lin\"", "[\"Mei\", \"Lin\"]"), "technician: not a string"},
      {Edit(good, "\"vendor_id\": 4660", "\"vendor_id\": -1"), "panel.vendor_id: out of range"},
      {Edit(good, "\"width\": 1920", "\"width\": 19.5"), "screen.width: not an integer"},
      {Edit(good, "\"system_mode\": 1", "\"system_mode\": true"), "system_mode:"},
      {Edit(good, "[96.0, 54.0],", ""), "measured: not as many"},
      {Edit(good, "\"restore_reports\": [\n    \"" + hex,
            "\"restore_reports\": [\n    \"" + hex.substr(2)),
       "restore_reports[0]: not a report of 130 hex digits"},
      {Edit(good, "\"restore_reports\": [\n    \"" + hex.substr(0, 2),
            "\"restore_reports\": [\n    \"0g"),
       "restore_reports[0]: not a report"},
      {Edit(good, "\"accepted\": true", "\"accepted\": 1"), "reports[0].accepted:"},
      {Edit(good, "\"tolerance_px\": 12.0", "\"tolerance_px\": \"12\""),
       "verification.tolerance_px:"},
      {Edit(good, "\"coefficients\": [\n    [", "\"coefficients\": [\n    [1.0,"),
       "coefficients[0]:"},
      // Text after a NUL byte is not JSON, however well-formed the record before it.
      {good + std::string(1, '\0') + " this is not JSON {[", "not valid JSON: a NUL byte"},
      {Edit(good, "\"host\": \"bench-3\"", "\"host\": 5"), "host: not a string"},
      {Edit(good, "2026-12-16T14:30:05Z", "2026-12-16 14:30"), "time: not a UTC time"},
      {Edit(good, "\"outcome\": \"failed\"", "\"outcome\": \"partly\""), "outcome: not stored"},
      {Edit(good, "\"vendor_id\": 4660", "\"vendor_id\": 70000"), "panel.vendor_id: out of range"},
      {Edit(good, "\"release\": 256", "\"release\": 65536"), "panel.release: out of range"},
      {Edit(good, "\"screen\"", "\"display\""), "screen: missing"},
      {Edit(good, "\"scale\": 1.25", "\"scale\": 0"), "screen.scale: out of range"},
      {Edit(good, "\"system_mode\": 1", "\"system_mode\": 2"), "system_mode: not 0, 1 or null"},
      {Edit(good, "\"L1\": 4800", "\"L9\": 4800"), "parameters_before.L9: not a parameter"},
      {Edit(good, "\"L1\": 4800", "\"L1\": \"4800\""), "parameters_before.L1: not an integer"},
      {Edit(good, "\"L1\": 4810", "\"L1\": 4294967296"), "parameters_after.L1: out of range"},
  };
  for (const Case& c : cases) {
    ServiceRecord out;
    std::string error;
    EXPECT_FALSE(ReadServiceRecord(c.text, out, error)) << c.errorStart;
    // A search backwards from position 0 can match only at the start, so this tests the beginning
    // of the message and leaves the rest free to change.
    EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error << " / expected " << c.errorStart;
  }
}

// The site and the technician are names people typed, and a record comes from outside: what is
// read or written of them holds no control characters, no bidirectional overrides and no more
// than RECORD_NAME_MAX_CHARS characters; a record without them (older ones) reads as before.
TEST(ServiceRecordJson, SiteAndTechnicianAreCleanNamesOrAbsent) {
  // One character over the limit, ending in two characters of three UTF-8 bytes each. The expected
  // result keeps the first of them whole, which shows that the limit counts characters and not
  // bytes.
  const std::string tooLong = std::string(RECORD_NAME_MAX_CHARS - 1, 'x') + "台北";
  // A run of white space and line breaks becomes one space, and the ends are trimmed: the CR, LF
  // and tab between "2" and "Desk" give a single space. Of the terminal sequence only the escape
  // byte goes, so "[31m" stays as ordinary text.
  const struct {
    std::string given;
    std::string kept;
  } cases[] = {
      {"Harbour Clinic", "Harbour Clinic"},
      {"  Room 2\r\n\tDesk\x1b[31m  ", "Room 2 Desk[31m"},
      {"Ann\u202Eeno\u2028\xC2\x85x", "Anneno x"},   // override, line separator, NEL (C1)
      {"bad \xFF\xC3 utf-8 \xE5\x8F", "bad utf-8"},  // malformed bytes dropped
      {tooLong, std::string(RECORD_NAME_MAX_CHARS - 1, 'x') + "台"},
      {"\x01\x02", ""},
  };
  // Has neither name, so the text edited below gains its only "technician" key and not a second
  // one.
  ServiceRecord plain = FullRecord();
  plain.site.reset();
  plain.technician.reset();
  for (const auto& c : cases) {
    EXPECT_EQ(CleanRecordName(c.given), c.kept) << c.given;
    ServiceRecord r = plain;
    // The site goes through the writer, while the technician is put into the JSON text by hand.
    // The second way gets round the writer's cleaning and so tests the reader's own.
    r.site = c.given;
    ServiceRecord back;
    std::string error;
    // Written clean, and read clean from a file that another program wrote.
    ASSERT_TRUE(ReadServiceRecord(WriteServiceRecord(r), back, error)) << error;
    EXPECT_EQ(back.site, c.kept);
    // The ignore handler drops malformed UTF-8 while dumping; the library's default would throw on
    // the row with broken bytes.
    const std::string name =
        nlohmann::json(c.given).dump(-1, ' ', false, nlohmann::json::error_handler_t::ignore);
    const std::string raw = Edit(WriteServiceRecord(plain), "\"host\": \"bench-3\"",
                                 "\"host\": \"bench-3\", \"technician\": " + name);
    ASSERT_TRUE(ReadServiceRecord(raw, back, error)) << error;
    EXPECT_EQ(back.technician, c.kept);
  }
  ServiceRecord old;
  std::string error;
  ASSERT_TRUE(ReadServiceRecord(WriteServiceRecord(plain), old, error)) << error;
  EXPECT_FALSE(old.site.has_value());
  EXPECT_FALSE(old.technician.has_value());
}

// Records written before the outcome was kept read with the outcome their reports show.
TEST(ServiceRecordJson, AnEarlierRecordWithoutOutcomeTakesItFromItsReports) {
  ServiceRecord record = FullRecord();
  // Both reports are accepted while the record's outcome is still Failed. Once that line is cut
  // from the text, only the reports can lead the reader to Stored.
  record.reports = {{Report(0xF0, 0x14, 1), true}, {Report(0xF0, 0x15, 2), true}};
  // The comma and the line break are cut along with the field, so the remaining text is still
  // valid JSON.
  const std::string stored = Edit(WriteServiceRecord(record), "\"outcome\": \"failed\",\n", "");
  // One refused report among accepted ones is enough to make the outcome Failed.
  record.reports[1].accepted = false;
  const std::string refused = Edit(WriteServiceRecord(record), "\"outcome\": \"failed\",\n", "");
  ServiceRecord back;
  std::string error;
  ASSERT_TRUE(ReadServiceRecord(stored, back, error)) << error;
  EXPECT_EQ(back.outcome, RecordOutcome::Stored);
  ASSERT_TRUE(ReadServiceRecord(refused, back, error)) << error;
  EXPECT_EQ(back.outcome, RecordOutcome::Failed);
}

TEST(ServiceRecordJson, RefusesOversizedTextBeforeParsing) {
  // Valid JSON, padded with spaces past the limit: refused for its size alone.
  std::string text = WriteServiceRecord(FullRecord());
  // Pads to exactly one byte over the limit. The subtraction is unsigned, so the record itself
  // must be shorter than the limit, or the count would wrap to a huge number.
  text.append(RECORD_MAX_BYTES + 1 - text.size(), ' ');
  ServiceRecord out;
  std::string error;
  EXPECT_FALSE(ReadServiceRecord(text, out, error));
  // The message has to name the size limit, which tells this refusal from one for bad JSON.
  EXPECT_NE(error.find("1 MiB"), std::string::npos) << error;
}

}  // namespace
}  // namespace quorix
