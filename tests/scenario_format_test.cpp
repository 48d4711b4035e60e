// The scenario format's module: numbers at the edges of their ranges, one table of lines through
// the reader (the limits included), and the writer's lines read back by the reader.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "scenario/scenario_lexer.h"
#include "scenario/scenario_reader.h"
#include "scenario/scenario_writer.h"

namespace quorix::scenario {
namespace {

TEST(ScenarioFormat, NumbersAtTheEdgesOfTheirRange) {
  constexpr std::int64_t LOWEST = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t HIGHEST = std::numeric_limits<std::int64_t>::max();
  struct Case {
    const char* token;
    std::int64_t min;
    std::int64_t max;
    bool ok;
    std::int64_t value;
  };
  // Covers both number bases, signs and limits. 0x10000 is one above 0xFFFF. The magnitude
  // 9223372036854775808 is accepted only with a minus sign, in decimal or as 0x8000000000000000,
  // since the lowest value has no positive counterpart. Leading zeros do not count as overflow,
  // while a sign or prefix without digits is no number.
  const Case cases[] = {
      {"0x0409", 0, 0xFFFF, true, 0x409},
      {"0XfF", 0, 0xFFFF, true, 255},
      {"0x10000", 0, 0xFFFF, false, 0},
      {"-1", -1, 1, true, -1},
      {"-2", -1, 1, false, 0},
      {"-0", 0, 5, true, 0},
      {"000000000000000007", 0, 9, true, 7},
      {"9223372036854775807", LOWEST, HIGHEST, true, HIGHEST},
      {"-9223372036854775808", LOWEST, HIGHEST, true, LOWEST},
      {"9223372036854775808", LOWEST, HIGHEST, false, 0},
      {"99999999999999999999999", 0, HIGHEST, false, 0},
      {"-0x8000000000000000", LOWEST, 0, true, LOWEST},
      {"0x", 0, 9, false, 0},
      {"-", 0, 9, false, 0},
      {"", 0, 9, false, 0},
      {"12a", 0, 999, false, 0},
      {"1-2", 0, 999, false, 0},
  };
  for (const Case& c : cases) {
    // A start value that no case expects, so a refused token can be seen to leave the output
    // unchanged.
    std::int64_t value = -12345;
    EXPECT_EQ(ParseNumber(c.token, c.min, c.max, value), c.ok) << c.token;
    EXPECT_EQ(value, c.ok ? c.value : -12345) << c.token;
  }
}

// Alternates lower and upper case digits, so both are read: two bytes give "report a5 5A", none
// gives the bare word.
std::string ReportLine(std::size_t bytes) {
  std::string line = "report";
  for (std::size_t k = 0; k < bytes; ++k) {
    line += k % 2 == 0 ? " a5" : " 5A";
  }
  return line;
}

TEST(ScenarioFormat, ReadsEachDirectiveWithinTheLimits) {
  using K = DirectiveKind;
  using S = LineStatus;
  struct Case {
    std::string line;
    S status;
    K kind;
    // The product of all repeat counts read, or 1 without a repeat. On a malformed line it covers
    // the counts accepted before the error.
    std::uint64_t count;
    std::array<std::int64_t, 2> numbers;
  };
  // For malformed lines the kind tells how far reading got: "trace frames" stops at Trace, "trace
  // procedures off" at TraceProcedures. Nested repeats multiply, so 0x10 times 3 is 48. Counts of
  // 10000 and 10001 each fit, but their product, 100010000, exceeds the limit of 100000000; the
  // count stays at 10000.
  const Case cases[] = {
      {"", S::Empty, K::Unknown, 1, {}},
      {" \t\r# only a comment", S::Empty, K::Unknown, 1, {}},
      {"command 1007", S::Directive, K::Command, 1, {1007}},
      {"command 1007 1008", S::Malformed, K::Command, 1, {}},
      {"langid 0x0409\r", S::Directive, K::LangId, 1, {0x409}},
      {"screen 1920 1080#wide", S::Directive, K::Screen, 1, {1920, 1080}},
      {"screen 100001 1080", S::Malformed, K::Screen, 1, {}},
      {"os -1", S::Directive, K::Os, 1, {-1}},
      {"os 2", S::Malformed, K::Os, 1, {}},
      {"touch -100000 100000 0", S::Directive, K::Touch, 1, {-100000, 100000}},
      {"touch 1 2 -1", S::Malformed, K::Touch, 1, {}},
      {"probe 100001 0", S::Malformed, K::Probe, 1, {}},
      {"lift 100000", S::Directive, K::Lift, 1, {100000}},
      {"verify", S::Directive, K::Verify, 1, {}},
      {"verify 12", S::Malformed, K::Verify, 1, {}},
      {"records out", S::Directive, K::Records, 1, {}},
      {"records", S::Malformed, K::Records, 1, {}},
      {"records a b", S::Malformed, K::Records, 1, {}},
      {"answer maybe", S::Malformed, K::Answer, 1, {}},
      {"trace procedures", S::Directive, K::TraceProcedures, 1, {}},
      {"trace procedures off", S::Malformed, K::TraceProcedures, 1, {}},
      {"trace frames", S::Malformed, K::Trace, 1, {}},
      {"dump coef", S::Directive, K::DumpCoef, 1, {}},
      {"dump panel", S::Directive, K::DumpPanel, 1, {}},
      {"close now", S::Malformed, K::Close, 1, {}},
      {"restore r.json", S::Directive, K::Restore, 1, {0, 0}},
      {"restore r.json force before", S::Directive, K::Restore, 1, {1, 1}},
      {"restore r.json force force", S::Malformed, K::Restore, 1, {}},
      {"restore r.json later", S::Malformed, K::Restore, 1, {}},
      {"restore", S::Malformed, K::Restore, 1, {}},
      {"bogus 1", S::Malformed, K::Unknown, 1, {}},
      {"panel sideways", S::Malformed, K::Unknown, 1, {}},
      {"report", S::Directive, K::Report, 1, {}},
      {"report 0", S::Malformed, K::Report, 1, {}},
      {"report 0g", S::Malformed, K::Report, 1, {}},
      {ReportLine(MAX_REPORT_BYTES), S::Directive, K::Report, 1, {}},
      {ReportLine(MAX_REPORT_BYTES + 1), S::Malformed, K::Report, 1, {}},
      // Repeats: each count and their product at most MAX_REPEAT; never an environment directive.
      {"  repeat 0x10 repeat 3 report 00f1 02 # c", S::Directive, K::Report, 48, {}},
      {"repeat 100000000 command 1", S::Directive, K::Command, 100000000, {1}},
      {"repeat -0 repeat 100000000 lift 1", S::Directive, K::Lift, 0, {1}},
      {"repeat 100000001 report 00", S::Malformed, K::Repeat, 1, {}},
      {"repeat 10000 repeat 10001 report 00", S::Malformed, K::Repeat, 10000, {}},
      {"repeat x report 00", S::Malformed, K::Repeat, 1, {}},
      {"repeat 5", S::Malformed, K::Repeat, 5, {}},
      {"repeat 5 # nothing", S::Malformed, K::Repeat, 5, {}},
      {"repeat 2 report zz", S::Malformed, K::Report, 2, {}},
      {"repeat 2 bogus", S::Malformed, K::Unknown, 2, {}},
      {"repeat 2 screen 10 10", S::Malformed, K::Screen, 2, {10, 10}},
      {"repeat 2 dump params", S::Directive, K::DumpParams, 2, {}},
  };
  // One object serves all lines, so ReadLine has to reset what the previous line left. The row
  // that yields a count of 0, for example, is followed by one that must report 1.
  Directive d;
  for (const Case& c : cases) {
    const std::string shown = c.line.substr(0, 60);
    EXPECT_EQ(ReadLine(c.line, d), c.status) << shown;
    EXPECT_EQ(d.kind, c.kind) << shown;
    EXPECT_EQ(d.count, c.count) << shown;
    // The numbers are compared for accepted lines only; for the others just the status, kind and
    // count are checked.
    if (c.status == S::Directive) {
      EXPECT_EQ(d.numbers[0], c.numbers[0]) << shown;
      EXPECT_EQ(d.numbers[1], c.numbers[1]) << shown;
    }
  }
}

// Reuses one Directive, so an optional part missing from a line must be cleared: "arrive" has to
// drop the path flag set by the interface line. The lines are string literals, which outlive every
// use of the texts read from them.
TEST(ScenarioFormat, ReadsTextsAndFlagsAsViewsOfTheLine) {
  Directive d;
  ASSERT_EQ(ReadLine("interface 0x1737 0x1129 0x0100 /dev/hidraw3 # panel", d),
            LineStatus::Directive);
  EXPECT_EQ(d.kind, DirectiveKind::Interface);
  EXPECT_EQ(d.numbers[2], 0x100);
  EXPECT_TRUE(d.hasPath);
  EXPECT_EQ(d.path, "/dev/hidraw3");
  ASSERT_EQ(ReadLine("interface 1 2 3 path extra", d), LineStatus::Malformed);

  ASSERT_EQ(ReadLine("arrive", d), LineStatus::Directive);
  EXPECT_FALSE(d.hasPath);
  ASSERT_EQ(ReadLine("writes refuse", d), LineStatus::Directive);
  EXPECT_FALSE(d.flag);
  ASSERT_EQ(ReadLine("opens accept", d), LineStatus::Directive);
  EXPECT_TRUE(d.flag);

  ASSERT_EQ(ReadLine("panel virtual 7 rotate=1.5\tnoise=0 # crooked", d), LineStatus::Directive);
  EXPECT_EQ(d.kind, DirectiveKind::PanelVirtual);
  EXPECT_EQ(d.seed, 7u);
  // The settings run from the first word after the seed to the comment sign and are kept as
  // written, with the tab and the trailing space.
  EXPECT_EQ(d.settings, "rotate=1.5\tnoise=0 ");
  ASSERT_EQ(ReadLine("panel virtual rotate=1", d), LineStatus::Directive);
  // Without a leading number the seed is 1, and the first word already belongs to the settings.
  EXPECT_EQ(d.seed, 1u);
  EXPECT_EQ(d.settings, "rotate=1");
  EXPECT_EQ(ReadLine("panel virtual 0x10000000000", d), LineStatus::Malformed);

  ASSERT_EQ(ReadLine("report 00F1 0a", d), LineStatus::Directive);
  EXPECT_EQ(std::vector<std::uint8_t>(d.Report().begin(), d.Report().end()),
            (std::vector<std::uint8_t>{0x00, 0xF1, 0x0A}));
}

std::string Line(std::uint64_t count, const std::vector<std::uint8_t>& bytes) {
  // The buffer is left uninitialized; the returned length alone decides how much of it becomes the
  // string, so no terminator is needed.
  std::array<char, MAX_REPORT_LINE> line;
  return std::string(line.data(), FormatReportLine(count, bytes, line));
}

TEST(ScenarioFormat, WrittenReportLinesReadBack) {
  EXPECT_EQ(Line(1, {0x00, 0xF1, 0x0A}), "report 00 f1 0a\n");
  EXPECT_EQ(Line(3, {0x00, 0xF1, 0x0A}), "repeat 3 report 00 f1 0a\n");
  EXPECT_EQ(Line(1, {}), "report\n");

  // The longest line there is: the most bytes, the largest count.
  std::vector<std::uint8_t> bytes(MAX_REPORT_BYTES);
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    // Neighbouring bytes differ, so a lost or swapped one shows when the line is read back. The
    // cast keeps the low eight bits: 37 * 7 = 259 would become 3.
    bytes[k] = static_cast<std::uint8_t>(k * 7);
  }
  const std::string line = Line(MAX_REPEAT, bytes);
  Directive d;
  // The written line ends in a newline, which is cut off here before the reader gets it.
  ASSERT_EQ(ReadLine(std::string_view(line).substr(0, line.size() - 1), d), LineStatus::Directive);
  EXPECT_EQ(d.count, MAX_REPEAT);
  EXPECT_EQ(std::vector<std::uint8_t>(d.Report().begin(), d.Report().end()), bytes);
}

// Runs the reads through a Writer into a temporary file and returns the file's whole text. The
// comment goes in after the fourth read, so it does not appear when there are fewer.
std::string Written(const std::vector<std::vector<std::uint8_t>>& reads,
                    const std::string& commentAfterFourth) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  {
    Writer writer(file);
    for (std::size_t k = 0; k < reads.size(); ++k) {
      writer.Add(reads[k]);
      if (k == 3) {
        writer.Comment(commentAfterFourth);
      }
    }
    // Finish must come before the file is read, as the last run is still waiting to be written.
    // The block then ends the writer's life before the file is closed.
    writer.Finish();
  }
  std::string text;
  // Going from writing to reading on the same stream needs a repositioning call in between; this
  // one also returns to the start.
  std::rewind(file);
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    text += static_cast<char>(c);
  }
  std::fclose(file);
  return text;
}

TEST(ScenarioFormat, WriterCollapsesRunsAndKeepsCommentsOnOneLine) {
  const std::vector<std::uint8_t> a{0x01}, b{0x02}, a2{0x01, 0x00}, empty{};
  // The comment splits the run of two 0x02 reads, so each is written alone and the order of events
  // is kept. Reads are equal only if their lengths match too, hence separate lines for 01 and 01
  // 00. The newline and 0x7F both become question marks.
  EXPECT_EQ(Written({a, a, a, b, b, a, a2, empty, empty}, "path /dev/x\ny\x7f"),
            "repeat 3 report 01\n"
            "report 02\n"
            "# path /dev/x?y?\n"
            "report 02\n"
            "report 01\n"
            "report 01 00\n"
            "repeat 2 report\n");
  // A read longer than a line holds keeps its first MAX_REPORT_BYTES bytes.
  const std::vector<std::uint8_t> longRead(MAX_REPORT_BYTES + 5, 0xAB);
  const std::string text = Written({longRead, longRead}, "");
  // Each byte takes three characters, a space and two digits. The size also shows that the two
  // shortened reads were still joined into one repeated line.
  EXPECT_EQ(text.size(), std::string("repeat 2 report\n").size() + 3 * MAX_REPORT_BYTES);
}

}  // namespace
}  // namespace quorix::scenario
