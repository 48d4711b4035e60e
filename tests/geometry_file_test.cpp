/*
 * Checks how four geometry numbers are read from a line such as "L=1920, L'=80, H=1080, H'=40".
 * Matching runs from left to right and stops at the first thing that does not fit: numbers before
 * that point are stored, and later fields keep what the panel held. Most tests go through
 * ReadFrom, which starts from known values and returns the four fields after the read. The last
 * test calls ParseGeometryText directly for its count and its handling of cut text.
 */
#include "sensing/geometry_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "support/scratch_directory.h"

namespace quorix {
namespace {

using Geometry = std::array<std::int32_t, 4>;  // L1, Lprime, H1, Hprime

// All four differ from the numbers in the test lines, so a field still holding its START value was
// not stored.
constexpr Geometry START{4800, 100, 2850, 160};

// Uses a new panel for each read, so a number stored by one case cannot pass for the result of the
// next.
Geometry ReadFrom(const std::string& path) {
  PanelParameters panel;
  panel.L1 = START[0];
  panel.Lprime = START[1];
  panel.H1 = START[2];
  panel.Hprime = START[3];
  ReadGeometryFile(path, panel);
  return {panel.L1, panel.Lprime, panel.H1, panel.Hprime};
}

struct GeometryCase {
  const char* name;
  std::string content;
  Geometry expected;
};

// White space is allowed after a comma and between '=' and its number, in any amount including
// none, but not before a comma, inside a name or before the first L. A number is stored as soon as
// it is read, so "L=1920;" still sets L1 although the match ends at the semicolon. A number
// outside the 32-bit range is not clamped: it ends the match there, and in "L'=2147483648" both L'
// and the fields after it keep their START values. The explicit length 13 keeps the text after the
// zero byte in the string.
const GeometryCase GEOMETRY_CASES[] = {
    {"full line", "L=1920, L'=80, H=1080, H'=40\r\n", {1920, 80, 1080, 40}},
    {"no blanks after the commas", "L=1920,L'=80,H=1080,H'=40", {1920, 80, 1080, 40}},
    {"many blanks and line feeds",
     "L=1920,  \t\n L'=80,\n\n\rH=  1080,   H'=\n40 and more",
     {1920, 80, 1080, 40}},
    {"only the first number", "L=1920", {1920, 100, 2850, 160}},
    {"first number then a line feed", "L=1920\n", {1920, 100, 2850, 160}},
    {"stops matching after the first number",
     "L=1920; L'=80, H=1080, H'=40",
     {1920, 100, 2850, 160}},
    {"blank before a comma", "L=1920 , L'=80, H=1080, H'=40", {1920, 100, 2850, 160}},
    {"blank inside a name", "L=1920, L' =80, H=1080, H'=40", {1920, 100, 2850, 160}},
    {"stops after the third number", "L=1920, L'=80, H=1080, X'=40", {1920, 80, 1080, 160}},
    {"bad start", "X=1920, L'=80, H=1080, H'=40", START},
    {"lower case start", "l=1920, L'=80, H=1080, H'=40", START},
    {"blank before the start", " L=1920, L'=80, H=1080, H'=40", START},
    {"byte order mark before the start", "\xEF\xBB\xBFL=1920, L'=80, H=1080, H'=40", START},
    {"signs", "L=-5, L'=+7, H=-0, H'=-2147483648", {-5, 7, 0, INT32_MIN}},
    {"sign without digits", "L=-, L'=80, H=1080, H'=40", START},
    {"leading zeros", "L=000000000000001920, L'=80, H=1080, H'=40", {1920, 80, 1080, 40}},
    {"largest number", "L=2147483647, L'=80, H=1080, H'=40", {INT32_MAX, 80, 1080, 40}},
    {"number above 2^31-1", "L=1920, L'=2147483648, H=1080, H'=40", {1920, 100, 2850, 160}},
    {"number below -2^31", "L=1920, L'=80, H=-2147483649, H'=40", {1920, 80, 2850, 160}},
    {"very long number", "L=99999999999999999999999999, L'=80", START},
    {"anything after the fourth number",
     "L=1920, L'=80, H=1080, H'=40, Z=7\nL=1, L'=2, H=3, H'=4",
     {1920, 80, 1080, 40}},
    {"number glued to text", "L=1920x, L'=80", {1920, 100, 2850, 160}},
    {"zero byte in the line", std::string("L=1920,\0L'=80", 13), {1920, 100, 2850, 160}},
    {"empty file", "", START},
};

TEST(GeometryFileTest, FileContentsGiveGeometry) {
  test_support::ScratchDirectory dir;
  for (const GeometryCase& c : GEOMETRY_CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadFrom(dir.Write("para1.txt", c.content)), c.expected);
  }
}

TEST(GeometryFileTest, MissingOrUnreadableFileChangesNothing) {
  test_support::ScratchDirectory dir;
  EXPECT_EQ(ReadFrom(dir.File("para1.txt")), START);
  // A directory opens on some systems but cannot be read.
  EXPECT_EQ(ReadFrom(dir.Path().string()), START);
}

TEST(GeometryFileTest, OtherFieldsAreUntouched) {
  test_support::ScratchDirectory dir;
  PanelParameters panel;
  // Set to a value of its own, so a read that resets the panel or works out the reference pixel
  // again would show.
  panel.refPixel_L = 510;
  ReadGeometryFile(dir.Write("para1.txt", "L=1920, L'=80, H=1080, H'=40"), panel);
  // Apart from the fields set here it holds the defaults, which is what the untouched fields must
  // still equal.
  PanelParameters expected;
  expected.refPixel_L = 510;
  expected.L1 = 1920;
  expected.Lprime = 80;
  expected.H1 = 1080;
  expected.Hprime = 40;
  EXPECT_EQ(panel.ledBase_L, expected.ledBase_L);
  EXPECT_EQ(panel.L_end, expected.L_end);
  EXPECT_EQ(panel.Nled_L, expected.Nled_L);
  EXPECT_EQ(panel.Nled_R, expected.Nled_R);
  EXPECT_EQ(panel.deviceWords, expected.deviceWords);
  EXPECT_EQ(panel.refPixel_L, 510);
}

TEST(GeometryFileTest, OnlyTheBeginningOfALongFileIsRead) {
  test_support::ScratchDirectory dir;
  const std::string line = "L=1920, L'=80, H=1080, H'=40";
  // The line followed by far more text than is read.
  EXPECT_EQ(ReadFrom(dir.Write("para1.txt", line + std::string(GEOMETRY_FILE_READ_LIMIT, 'x'))),
            (Geometry{1920, 80, 1080, 40}));

  // A number cut by the read limit is not taken as the shorter number it seems to be.
  std::string cut = "L=1920, L'=";
  // The padding ends two bytes before the limit, so the read sees "12" of 1234. Taking it would
  // store 12; L' has to stay at 100 instead, and H and H' are not reached.
  cut += std::string(GEOMETRY_FILE_READ_LIMIT - cut.size() - 2, ' ');
  cut += "1234, H=1080, H'=40";
  EXPECT_EQ(ReadFrom(dir.Write("para1.txt", cut)), (Geometry{1920, 100, 2850, 160}));

  // The blanks before a number may run past the read limit: the number is then not seen.
  EXPECT_EQ(
      ReadFrom(dir.Write("para1.txt", "L=" + std::string(GEOMETRY_FILE_READ_LIMIT, ' ') + "1920")),
      START);
  // Well within the limit, any amount of white space is matched.
  EXPECT_EQ(ReadFrom(dir.Write("para1.txt", "L=1920," + std::string(5000, ' ') + "L'=80," +
                                                std::string(5000, '\n') + "H=1080, H'=40")),
            (Geometry{1920, 80, 1080, 40}));
}

TEST(GeometryFileTest, ParseCountsTheStoredFields) {
  PanelParameters panel;
  EXPECT_EQ(ParseGeometryText("L=1, L'=2, H=3, H'=4", panel), 4);
  EXPECT_EQ(ParseGeometryText("L=1, L'=2, H=3", panel), 3);
  // When the text is cut, a number that runs up to its very end may have lost digits and is not
  // stored, so the count is 3. In the next check a blank follows the 4 and proves it complete,
  // which gives 4.
  EXPECT_EQ(ParseGeometryText("L=1, L'=2, H=3, H'=4", panel, /*textIsCut=*/true), 3);
  EXPECT_EQ(ParseGeometryText("L=1, L'=2, H=3, H'=4 ", panel, /*textIsCut=*/true), 4);
  EXPECT_EQ(ParseGeometryText("", panel), 0);
}

}  // namespace
}  // namespace quorix
