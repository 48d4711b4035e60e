/*
 * Checks the bytes of a fine tune record and how a record reaches its file. FormatFineTuneRecord
 * is compared with exact strings, line ending included. AppendFineTuneLog must then put those same
 * bytes at the end of the file, creating it if it is missing. When the file cannot be opened or
 * written, the tests want false and some error text, whatever its wording.
 */
#include "sensing/fine_tune_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scratch_directory.h"

namespace quorix {
namespace {

// The ending is six bytes, CR LF CR CR LF CR, the same ones written as \r\n\r\r\n\r further down.
const std::string RECORD_57_49_236 =
    std::string("Nled_L=57, Nled_R=49, diff=236.000000") + "\x0D\x0A\x0D\x0D\x0A\x0D";

TEST(FineTuneLogTest, RecordBytes) {
  EXPECT_EQ(FormatFineTuneRecord(57, 49, 236.0), RECORD_57_49_236);
  EXPECT_EQ(FormatFineTuneRecord(-4, 99, 0.5),
            std::string("Nled_L=-4, Nled_R=99, diff=0.500000\r\n\r\r\n\r"));
  EXPECT_EQ(FormatFineTuneRecord(INT32_MIN, INT32_MAX, 4000.0),
            std::string("Nled_L=-2147483648, Nled_R=2147483647, diff=4000.000000\r\n\r\r\n\r"));
  // Six decimals, rounded as printf rounds.
  EXPECT_EQ(FormatFineTuneRecord(1, 2, 1.0 / 3.0),
            std::string("Nled_L=1, Nled_R=2, diff=0.333333\r\n\r\r\n\r"));
  // A huge spread is written in full.
  EXPECT_EQ(FormatFineTuneRecord(1, 2, 1e300).size(),
            std::string("Nled_L=1, Nled_R=2, diff=").size() + 301 + 7 + 6);
}

TEST(FineTuneLogTest, CreatesTheFileWhenMissing) {
  test_support::ScratchDirectory dir;
  // Preset so that a successful call that writes to or clears the error text shows up.
  std::string error = "untouched";
  ASSERT_TRUE(AppendFineTuneLog(dir.File("finetune.txt"), 57, 49, 236.0, &error));
  EXPECT_EQ(dir.Read("finetune.txt"), RECORD_57_49_236);
  EXPECT_EQ(error, "untouched");
}

TEST(FineTuneLogTest, AppendsAfterEarlierContent) {
  test_support::ScratchDirectory dir;
  const std::string earlier = "earlier record\r\n\r\r\n\r";
  const std::string path = dir.Write("finetune.txt", earlier);
  ASSERT_TRUE(AppendFineTuneLog(path, 57, 49, 236.0, nullptr));
  ASSERT_TRUE(AppendFineTuneLog(path, 60, 50, 12.5, nullptr));
  EXPECT_EQ(dir.Read("finetune.txt"),
            earlier + RECORD_57_49_236 + "Nled_L=60, Nled_R=50, diff=12.500000\r\n\r\r\n\r");
}

TEST(FineTuneLogTest, OpenFailureGivesTheSystemText) {
  test_support::ScratchDirectory dir;
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"missing directory", dir.File("missing/finetune.txt")},
      {"path is a directory", dir.Path().string()},
      {"empty path", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(AppendFineTuneLog(c.path, 57, 49, 236.0, &error));
    EXPECT_FALSE(error.empty());
  }
  // A caller may pass no error string on failure too, and a failed append must not create the
  // missing parent directory.
  EXPECT_FALSE(AppendFineTuneLog(dir.File("missing/finetune.txt"), 1, 2, 3.0, nullptr));
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}

TEST(FineTuneLogTest, WriteFailureGivesTheSystemText) {
  // Every write to this device fails for want of space.
  if (!std::filesystem::exists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full on this system";
  }
  std::string error;
  // Opening this device succeeds, so the failure comes from the write itself. Buffered output may
  // report it only at the flush or close, so that result has to reach the return value too.
  EXPECT_FALSE(AppendFineTuneLog("/dev/full", 57, 49, 236.0, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace quorix
