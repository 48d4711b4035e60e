/*
 * Feeds hand-built 65-byte reads to AssembleInputReport and compares the frame, span lists and
 * panel parameters it leaves behind. A profile report puts 31 pixels into the raw buffer of one
 * side; the last report of a side publishes that buffer as the profile, or goes into the reference
 * build while a countdown runs. The shadow report takes another path, into the span lists and
 * panel parameters. State carries over from one Feed to the next within a test, so the order of
 * the calls is part of what is tested.
 */
#include "device/input_report.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

#include "base/report_format.h"
#include "base/sensor_frame.h"
#include "sensing/reference_build.h"

namespace quorix {
namespace {

using Report = std::array<std::uint8_t, REPORT_SIZE>;

// Pixel k takes bytes 3 + 2k and 4 + 2k, so k runs from 0 to 30 and pixel 30 ends at byte 64, the
// last of the report.
void SetPixelBytes(Report& report, int k, std::uint8_t low, std::uint8_t high) {
  report[static_cast<std::size_t>(3 + 2 * k)] = low;
  report[static_cast<std::size_t>(4 + 2 * k)] = high;
}

// Gives the 31 pixels one common value, low byte first: 999 is 0x03E7 and goes out as E7 03. The
// kind must fit in a byte.
Report ProfileReport(int kind, std::uint16_t value) {
  Report report{};
  report[0] = 0x07;  // report ID, never looked at
  report[1] = static_cast<std::uint8_t>(kind);
  report[2] = 0xEE;  // not used by the reader
  for (int k = 0; k < VALUES_PER_REPORT; ++k) {
    SetPixelBytes(report, k, static_cast<std::uint8_t>(value & 0xFF),
                  static_cast<std::uint8_t>(value >> 8));
  }
  return report;
}

// Kinds 0 to 32 belong to the left side and 33 to 65 to the right, so a kind is this value plus
// the sequence number within the side.
int FirstKind(Side side) {
  return side == Side::Left ? 0 : REPORTS_PER_SIDE;
}

// High byte first, the opposite of the pixel values: 4321 is 0x10E1 and is stored as 10 E1.
void Put16(Report& report, std::size_t at, std::uint16_t value) {
  report[at] = static_cast<std::uint8_t>(value >> 8);
  report[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

// Compares only the fields named in the tie, so a new parameter has to be added there or a change
// to it goes unnoticed.
bool SamePanel(const PanelParameters& a, const PanelParameters& b) {
  const auto fields = [](const PanelParameters& p) {
    return std::tie(p.ledBase_L, p.ledBase_R, p.L_end, p.L_start, p.R_end, p.R_start, p.Lprime,
                    p.L1, p.H1, p.Hprime, p.Nled_L, p.Nled_R, p.deviceWords, p.refPixel_L,
                    p.refPixel_R);
  };
  // The tuples hold references into a and b, which outlive the lambda calls, so nothing is copied.
  return fields(a) == fields(b);
}

// Every value of elements [first, last] of `values` equals `expected`.
::testing::AssertionResult AllEqual(const ProfileArray& values, int first, int last,
                                    std::int32_t expected) {
  for (int i = first; i <= last; ++i) {
    if (values[static_cast<std::size_t>(i)] != expected) {
      // Stops at the first mismatch, so a wrong range of a thousand pixels gives one message with
      // its index.
      return ::testing::AssertionFailure()
             << "element " << i << " is " << values[static_cast<std::size_t>(i)] << ", expected "
             << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

// GoogleTest builds a new fixture for each test, so each one starts from the initial frame, zeroed
// span lists and default parameters.
class InputReportTest : public ::testing::Test {
 protected:
  FrameEvent Feed(const Report& report) {
    return AssembleInputReport(frame_, report.data(), report.size(), left_, right_, panel_);
  }

  // Sends the reports of one side with the given sequence numbers, all pixels at `value`;
  // returns the event of the last one and checks that the earlier ones gave none.
  FrameEvent FeedReports(Side side, int firstSequence, int lastSequence, std::uint16_t value) {
    FrameEvent event = FrameEvent::None;
    for (int s = firstSequence; s <= lastSequence; ++s) {
      // Looks at the event of the previous pass; the event of the last report is left for the
      // caller to judge.
      EXPECT_EQ(event, FrameEvent::None) << "before sequence " << s;
      event = Feed(ProfileReport(FirstKind(side) + s, value));
    }
    return event;
  }

  // Sends sequence 0, which clears the raw buffer, through sequence 32, which completes the side.
  FrameEvent FeedFrame(Side side, std::uint16_t value) {
    return FeedReports(side, 0, REPORTS_PER_SIDE - 1, value);
  }

  SensorFrame frame_;
  ShadowList left_{};
  ShadowList right_{};
  PanelParameters panel_;
};

// The four fill values differ, so the later tests can tell an untouched array from a written one
// and left from right. Slots from PROFILE_PIXELS up start at 0.
TEST(SensorFrameTest, StartsWithFixedContents) {
  const SensorFrame frame;
  const std::tuple<const ProfileArray&, std::int32_t> arrays[] = {
      {frame.rawLeft, 10},       {frame.rawRight, 20},     {frame.profileLeft, 100},
      {frame.profileRight, 200}, {frame.referenceLeft, 0}, {frame.referenceRight, 0},
  };
  for (const auto& [values, pixelValue] : arrays) {
    EXPECT_TRUE(AllEqual(values, 0, PROFILE_PIXELS - 1, pixelValue));
    EXPECT_TRUE(AllEqual(values, PROFILE_PIXELS, PROFILE_CAPACITY - 1, 0));
  }
  EXPECT_EQ(frame.referenceCountLeft, 0);
  EXPECT_EQ(frame.referenceCountRight, 0);
}

TEST_F(InputReportTest, UnknownKindsChangeNothing) {
  // Values other than the initial 0, so that a list wrongly reset would show as well as one
  // wrongly filled.
  left_.fill(3);
  right_.fill(4);
  const SensorFrame frameBefore = frame_;
  const ShadowList leftBefore = left_;
  const ShadowList rightBefore = right_;
  const PanelParameters panelBefore = panel_;
  // The first kind past the two sides is 66; the shadow kind lies in this range and is skipped
  // because it does have an effect.
  for (int kind = 2 * REPORTS_PER_SIDE; kind <= 255; ++kind) {
    if (kind == SHADOW_REPORT_KIND) {
      continue;
    }
    EXPECT_EQ(Feed(ProfileReport(kind, 0x1234)), FrameEvent::None) << "kind " << kind;
  }
  EXPECT_TRUE(frame_ == frameBefore);
  EXPECT_EQ(left_, leftBefore);
  EXPECT_EQ(right_, rightBefore);
  EXPECT_TRUE(SamePanel(panel_, panelBefore));
}

TEST_F(InputReportTest, ReadsOfAnyOtherLengthAreDropped) {
  const SensorFrame frameBefore = frame_;
  const PanelParameters panelBefore = panel_;
  // A null pointer is allowed together with length 0, so the length has to be checked before any
  // byte is read.
  EXPECT_EQ(AssembleInputReport(frame_, nullptr, 0, left_, right_, panel_), FrameEvent::None);
  // Kind 0 would clear the left buffer, 32 and 65 would complete a side and the shadow kind would
  // change the parameters, so acting on a wrong length would leave a trace.
  for (const int kind : {0, 32, 65, static_cast<int>(SHADOW_REPORT_KIND)}) {
    for (const std::size_t length :
         {std::size_t{1}, std::size_t{2}, std::size_t{64}, std::size_t{66}, std::size_t{130}}) {
      // The buffer is exactly `length` bytes, so a read past it is caught by the sanitizers.
      std::vector<std::uint8_t> read(length, 0x11);
      read[0] = 0;
      // A read of one byte has no room for a kind.
      if (length > 1) {
        read[1] = static_cast<std::uint8_t>(kind);
      }
      EXPECT_EQ(AssembleInputReport(frame_, read.data(), read.size(), left_, right_, panel_),
                FrameEvent::None)
          << "kind " << kind << ", length " << length;
    }
  }
  EXPECT_TRUE(frame_ == frameBefore);
  EXPECT_EQ(left_, ShadowList{});
  EXPECT_EQ(right_, ShadowList{});
  EXPECT_TRUE(SamePanel(panel_, panelBefore));
}

// A value with bit 15 set becomes 0 as a whole; the bit is not just masked off. FF FF gives 0,
// where masking would give 32767.
TEST_F(InputReportTest, PixelValuesAreLittleEndianWithBit15ReadAsZero) {
  struct Case {
    std::uint8_t low, high;
    std::int32_t expected;
  };
  const Case cases[] = {
      {0xFF, 0x7F, 32767},  {0x00, 0x80, 0}, {0xFF, 0xFF, 0},
      {0x34, 0x12, 0x1234}, {0x01, 0x00, 1}, {0x00, 0x00, 0},
  };
  for (const Case& c : cases) {
    // Kind 1 neither clears the buffer nor completes the side. Its first pixel is 31, so k = 0
    // lands in slot 31 and k = 30 in slot 61.
    Report report = ProfileReport(1, 999);
    SetPixelBytes(report, 0, c.low, c.high);
    SetPixelBytes(report, 30, c.low, c.high);
    ASSERT_EQ(Feed(report), FrameEvent::None);
    EXPECT_EQ(frame_.rawLeft[31], c.expected) << int{c.low} << " " << int{c.high};
    EXPECT_EQ(frame_.rawLeft[61], c.expected) << int{c.low} << " " << int{c.high};
    // The pixel next to the changed one keeps the common value, so no byte has spilled over.
    EXPECT_EQ(frame_.rawLeft[32], 999);
  }
}

// The first pixel is 31 times the sequence number: kind 38 is right sequence 38 - 33 = 5, which
// starts at 155. The cases leave out the first and last report of a side, whose clearing or
// publishing would disturb the neighbour checks.
TEST_F(InputReportTest, KindSelectsSideAndPosition) {
  struct Case {
    int kind;
    Side side;
    int firstPixel;
  };
  const Case cases[] = {
      {1, Side::Left, 31},   {5, Side::Left, 155},   {31, Side::Left, 961},
      {34, Side::Right, 31}, {38, Side::Right, 155}, {64, Side::Right, 961},
  };
  for (const Case& c : cases) {
    SensorFrame fresh;
    Report report = ProfileReport(c.kind, 0);
    for (int k = 0; k < VALUES_PER_REPORT; ++k) {
      // Pixel k becomes 0x0201 + k, a different value in each slot, so swapped or shifted pixels
      // are noticed.
      SetPixelBytes(report, k, static_cast<std::uint8_t>(k + 1), 0x02);
    }
    frame_ = fresh;
    ASSERT_EQ(Feed(report), FrameEvent::None) << "kind " << c.kind;
    const ProfileArray& raw = frame_.Raw(c.side);
    for (int k = 0; k < VALUES_PER_REPORT; ++k) {
      EXPECT_EQ(raw[static_cast<std::size_t>(c.firstPixel + k)], 0x200 + k + 1)
          << "kind " << c.kind;
    }
    // Neighbouring slots, the other side and the profiles keep their values.
    EXPECT_EQ(raw[static_cast<std::size_t>(c.firstPixel - 1)], fresh.Raw(c.side)[0]);
    // Slot 0 of the fresh frame stands for the initial fill, 10 on the left and 20 on the right.
    // For kind 31 this looks at slot 961 + 31 = 992, still below the 1000 profile pixels.
    EXPECT_EQ(raw[static_cast<std::size_t>(c.firstPixel + 31)], fresh.Raw(c.side)[0]);
    const Side other = c.side == Side::Left ? Side::Right : Side::Left;
    EXPECT_TRUE(frame_.Raw(other) == fresh.Raw(other));
    EXPECT_TRUE(frame_.profileLeft == fresh.profileLeft);
    EXPECT_TRUE(frame_.profileRight == fresh.profileRight);
  }
}

// Report 0 clears before it stores its own pixels. The clearing ends at slot 999, so what the last
// report left in slots 1000 to 1022 survives.
TEST_F(InputReportTest, FirstReportClearsPixelsBelow1000Only) {
  for (const Side side : {Side::Left, Side::Right}) {
    // Sequence 32 writes 7 to slots 992 to 1022, which straddle the border at 1000, and publishes
    // the side.
    ASSERT_NE(Feed(ProfileReport(FirstKind(side) + 32, 7)), FrameEvent::None);
    const ProfileArray profileBefore = frame_.Profile(side);
    // Slots 992 to 999 lose their 7 here, while the published profile must not change until the
    // side is completed again.
    EXPECT_EQ(Feed(ProfileReport(FirstKind(side), 3)), FrameEvent::None);
    const ProfileArray& raw = frame_.Raw(side);
    EXPECT_TRUE(AllEqual(raw, 0, 30, 3));
    EXPECT_TRUE(AllEqual(raw, 31, PROFILE_PIXELS - 1, 0));
    EXPECT_TRUE(AllEqual(raw, PROFILE_PIXELS, 1022, 7));
    EXPECT_TRUE(frame_.Profile(side) == profileBefore);
  }
}

TEST_F(InputReportTest, LostReportKeepsPreviousFrameValues) {
  ASSERT_EQ(FeedFrame(Side::Left, 5), FrameEvent::LeftComplete);
  // Report 0 of the next frame is lost: nothing clears the buffer.
  ASSERT_EQ(FeedReports(Side::Left, 1, 32, 6), FrameEvent::LeftComplete);
  // Slots 0 to 30 belong to the lost report and still show the 5 of the frame before.
  EXPECT_TRUE(AllEqual(frame_.profileLeft, 0, 30, 5));
  EXPECT_TRUE(AllEqual(frame_.profileLeft, 31, PROFILE_PIXELS - 1, 6));
  // A lost middle report after a clear leaves its slots at 0.
  ASSERT_EQ(FeedReports(Side::Left, 0, 9, 8), FrameEvent::None);
  // Sequence 10 is left out; it would have filled slots 310 to 340. The last report publishes
  // anyway, since arrival of the others is not required.
  ASSERT_EQ(FeedReports(Side::Left, 11, 32, 8), FrameEvent::LeftComplete);
  EXPECT_TRUE(AllEqual(frame_.profileLeft, 0, 309, 8));
  EXPECT_TRUE(AllEqual(frame_.profileLeft, 310, 340, 0));
  EXPECT_TRUE(AllEqual(frame_.profileLeft, 341, PROFILE_PIXELS - 1, 8));
}

// Completion depends on kind 65 alone, not on how many reports came before. It is right sequence
// 32 and starts at slot 992; the slots below keep their initial 20 and are published with it.
TEST_F(InputReportTest, LastRightReportAloneCompletesRightSide) {
  EXPECT_EQ(Feed(ProfileReport(65, 9)), FrameEvent::RightComplete);
  EXPECT_TRUE(AllEqual(frame_.profileRight, 0, 991, 20));
  EXPECT_TRUE(AllEqual(frame_.profileRight, 992, PROFILE_PIXELS - 1, 9));
  // Pixels 1000 .. 1022 stay in the assembly buffer.
  EXPECT_TRUE(AllEqual(frame_.rawRight, PROFILE_PIXELS, 1022, 9));
  EXPECT_TRUE(AllEqual(frame_.profileRight, PROFILE_PIXELS, PROFILE_CAPACITY - 1, 0));
  EXPECT_TRUE(AllEqual(frame_.profileLeft, 0, PROFILE_PIXELS - 1, 100));
}

// A completed side replaces its own profile only. After the first step the right one still shows
// its initial 200, and from then on each side holds its latest frame.
TEST_F(InputReportTest, AlternatingFramesPublishOneSideEach) {
  struct Step {
    Side side;
    std::uint16_t value;
    FrameEvent event;
    std::int32_t left, right;  // profile values after the step
  };
  const Step steps[] = {
      {Side::Left, 1, FrameEvent::LeftComplete, 1, 200},
      {Side::Right, 2, FrameEvent::RightComplete, 1, 2},
      {Side::Left, 3, FrameEvent::LeftComplete, 3, 2},
      {Side::Right, 4, FrameEvent::RightComplete, 3, 4},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(FeedFrame(step.side, step.value), step.event);
    EXPECT_TRUE(AllEqual(frame_.profileLeft, 0, PROFILE_PIXELS - 1, step.left));
    EXPECT_TRUE(AllEqual(frame_.profileRight, 0, PROFILE_PIXELS - 1, step.right));
  }
  // Profile reports never touch the span lists or the panel parameters.
  EXPECT_EQ(left_, ShadowList{});
  EXPECT_EQ(right_, ShadowList{});
  EXPECT_TRUE(SamePanel(panel_, PanelParameters{}));
}

// Gives the fields values from separate ranges, so a word read from the wrong offset shows up.
// Left spans fill bytes 2 to 17, right spans 33 to 48 and the device words 53 to 64.
Report ShadowReportWithDistinctFields() {
  Report report{};
  report[1] = SHADOW_REPORT_KIND;
  for (std::size_t j = 0; j < 8; ++j) {
    Put16(report, 2 + 2 * j, static_cast<std::uint16_t>(0x0100 * (j + 1) + 0x11));
    Put16(report, 33 + 2 * j, static_cast<std::uint16_t>(0x8000 + j));
  }
  Put16(report, 18, 0xABCD);  // L_end
  // L_start and R_start are single bytes, unlike the words around them. Byte 21 is filled only to
  // show that it is not read as the low half of L_start.
  report[20] = 0x12;          // L_start
  report[21] = 0x34;
  Put16(report, 22, 4321);  // L1
  Put16(report, 24, 2345);  // H1
  Put16(report, 26, 40);    // Nled_L
  Put16(report, 28, 30);    // Nled_R
  Put16(report, 30, 950);   // R_end
  report[32] = 0x56;        // R_start
  for (std::size_t j = 0; j < 6; ++j) {
    Put16(report, 53 + 2 * j, static_cast<std::uint16_t>(0xF000 + j));
  }
  return report;
}

// A report carries eight entries for each list of sixteen. The fills of 77 and 88 prove that the
// upper eight are left alone, not zeroed.
TEST_F(InputReportTest, ShadowReportFillsSpansAndParameters) {
  left_.fill(77);
  right_.fill(88);
  const SensorFrame frameBefore = frame_;
  ASSERT_EQ(Feed(ShadowReportWithDistinctFields()), FrameEvent::ShadowReport);

  EXPECT_EQ(left_, (ShadowList{0x0111, 0x0211, 0x0311, 0x0411, 0x0511, 0x0611, 0x0711, 0x0811, 77,
                               77, 77, 77, 77, 77, 77, 77}));
  EXPECT_EQ(right_, (ShadowList{0x8000, 0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006, 0x8007, 88,
                                88, 88, 88, 88, 88, 88, 88}));
  // Starts from the defaults, so fields the report does not carry, such as Lprime, Hprime and the
  // LED bases, are also checked to stay as they were.
  PanelParameters expected;
  expected.L_end = 0xABCD;
  expected.L_start = 0x12;
  expected.L1 = 4321;
  expected.H1 = 2345;
  expected.Nled_L = 40;
  expected.Nled_R = 30;
  expected.R_end = 950;
  expected.R_start = 0x56;
  expected.deviceWords = {0xF000, 0xF001, 0xF002, 0xF003, 0xF004, 0xF005};
  EXPECT_TRUE(SamePanel(panel_, expected));
  EXPECT_TRUE(frame_ == frameBefore);
}

TEST_F(InputReportTest, UnusedShadowReportBytesAreIgnored) {
  Report report = ShadowReportWithDistinctFields();
  ASSERT_EQ(Feed(report), FrameEvent::ShadowReport);
  const PanelParameters first = panel_;
  const ShadowList firstLeft = left_;
  const ShadowList firstRight = right_;
  report[0] = 0x99;
  report[21] = 0xFF;  // next to L_start, which is byte 20 alone
  // These four bytes lie between the right spans, which end at 48, and the device words, which
  // begin at 53.
  for (std::size_t at = 49; at <= 52; ++at) {
    report[at] = 0xA5;
  }
  ASSERT_EQ(Feed(report), FrameEvent::ShadowReport);
  EXPECT_TRUE(SamePanel(panel_, first));
  EXPECT_EQ(panel_.L_start, 0x12);
  EXPECT_EQ(left_, firstLeft);
  EXPECT_EQ(right_, firstRight);
}

// A raw value above 65500 has 65536 taken off: 0xFFDD is 65501 and becomes -35, while 0xFFDC is
// 65500 and stays positive.
TEST_F(InputReportTest, NledAbove65500IsNegative) {
  struct Case {
    std::uint8_t high, low;
    std::int32_t expected;
  };
  const Case cases[] = {
      {0xFF, 0xDD, -35}, {0xFF, 0xDC, 65500}, {0xFF, 0xFF, -1}, {0x00, 0x2D, 45}, {0x00, 0x00, 0},
  };
  for (const Case& c : cases) {
    Report report = ShadowReportWithDistinctFields();
    report[26] = c.high;
    report[27] = c.low;
    report[28] = c.high;
    report[29] = c.low;
    ASSERT_EQ(Feed(report), FrameEvent::ShadowReport);
    EXPECT_EQ(panel_.Nled_L, c.expected) << int{c.high} << " " << int{c.low};
    EXPECT_EQ(panel_.Nled_R, c.expected) << int{c.high} << " " << int{c.low};
  }
  // The rule applies to the Nled fields only.
  Report report = ShadowReportWithDistinctFields();
  // The same 0xFFDD that means -35 in an Nled field stays 65501 in L1.
  Put16(report, 22, 0xFFDD);
  ASSERT_EQ(Feed(report), FrameEvent::ShadowReport);
  EXPECT_EQ(panel_.L1, 0xFFDD);
}

// A countdown above zero on either side is enough to drop the whole shadow report, hence the pairs
// with only one side running.
TEST_F(InputReportTest, ShadowReportIsIgnoredWhileAccumulating) {
  const std::pair<std::int32_t, std::int32_t> countdowns[] = {{5, 5}, {1, 0}, {0, 2}};
  for (const auto& [countLeft, countRight] : countdowns) {
    frame_.referenceCountLeft = countLeft;
    frame_.referenceCountRight = countRight;
    const SensorFrame frameBefore = frame_;
    EXPECT_EQ(Feed(ShadowReportWithDistinctFields()), FrameEvent::None);
    EXPECT_TRUE(frame_ == frameBefore);
    EXPECT_EQ(left_, ShadowList{});
    EXPECT_EQ(right_, ShadowList{});
    EXPECT_TRUE(SamePanel(panel_, PanelParameters{}));
  }
  // A countdown below zero does not count as accumulating.
  frame_.referenceCountLeft = -1;
  frame_.referenceCountRight = 0;
  EXPECT_EQ(Feed(ShadowReportWithDistinctFields()), FrameEvent::ShadowReport);
}

// Each side counts down five frames. While either count is above zero, completed frames return
// None and the profiles stand still, even for a side that has finished.
TEST_F(InputReportTest, AccumulationHoldsPublicationUntilBothSidesFinish) {
  StartReferenceBuild(frame_);
  const ProfileArray leftBefore = frame_.profileLeft;
  const ProfileArray rightBefore = frame_.profileRight;
  // Left frames 1000 .. 1004 sum to 5010 (threshold 751); right frames of 200 (mean 200) give 0.
  for (std::uint16_t i = 0; i < 5; ++i) {
    EXPECT_EQ(FeedFrame(Side::Left, static_cast<std::uint16_t>(1000 + i)), FrameEvent::None);
    // The right side misses the fifth round, so the left finishes while the right still has one
    // frame to go.
    if (i < 4) {
      EXPECT_EQ(FeedFrame(Side::Right, 200), FrameEvent::None);
    }
  }
  EXPECT_EQ(frame_.referenceCountLeft, 0);
  EXPECT_EQ(frame_.referenceCountRight, 1);
  const ProfileArray readyLeft = frame_.referenceLeft;
  EXPECT_TRUE(AllEqual(readyLeft, 0, PROFILE_PIXELS - 1, 751));
  // A finished side stays as it is while the other still counts; its frames are still assembled.
  EXPECT_EQ(FeedFrame(Side::Left, 3000), FrameEvent::None);
  EXPECT_TRUE(frame_.referenceLeft == readyLeft);
  // The 3000 reaches the raw buffer but neither the reference nor the profile.
  EXPECT_TRUE(AllEqual(frame_.rawLeft, 0, 1022, 3000));
  // The frame that ends the last countdown goes into the reference and is not published itself.
  EXPECT_EQ(FeedFrame(Side::Right, 200), FrameEvent::None);

  EXPECT_EQ(frame_.referenceCountRight, 0);
  EXPECT_TRUE(AllEqual(frame_.referenceRight, 0, PROFILE_PIXELS - 1, 0));
  EXPECT_TRUE(frame_.profileLeft == leftBefore);
  EXPECT_TRUE(frame_.profileRight == rightBefore);

  // Both sides ready: the next completed side is published again.
  EXPECT_EQ(FeedFrame(Side::Right, 1234), FrameEvent::RightComplete);
  EXPECT_TRUE(AllEqual(frame_.profileRight, 0, PROFILE_PIXELS - 1, 1234));
  // The left frame of 3000 held back earlier is not published late; the left profile changes only
  // when a left frame completes again.
  EXPECT_TRUE(frame_.profileLeft == leftBefore);
  EXPECT_EQ(FeedFrame(Side::Left, 4321), FrameEvent::LeftComplete);
  EXPECT_TRUE(AllEqual(frame_.profileLeft, 0, PROFILE_PIXELS - 1, 4321));
  EXPECT_TRUE(frame_.referenceLeft == readyLeft);
}

}  // namespace
}  // namespace quorix
