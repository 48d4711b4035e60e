/*
 * Exercises the path from raw sensor frames to a list of dark pixel runs. Five raw frames per side
 * are summed and turned into a threshold per pixel, and a profile is then scanned against those
 * thresholds. The runs come out as start and end values in a fixed-size list in which zero marks
 * the end, and counting and sorting work on that same list. Because a run can start at pixel 0,
 * the list and its count can disagree, and several cases pin that down.
 */
#include "sensing/shadow_detection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/sensor_frame.h"
#include "base/shadow_list.h"
#include "sensing/reference_build.h"

namespace quorix {
namespace {

// Both ends are inclusive, so {500, 500} is one dark pixel and {500, 501} is two.
struct Run {
  int start, end;
};

// A lit side: every pixel 0 .. 999 at 1000 against a threshold of 500, except the dark runs.
struct LitSide {
  explicit LitSide(const std::vector<Run>& darkRuns) {
    // The arrays are longer than PROFILE_PIXELS, so the tail is zeroed first and the loop below
    // sets only the pixels that are scanned.
    profile.fill(0);
    reference.fill(0);
    for (int p = 0; p < PROFILE_PIXELS; ++p) {
      profile[static_cast<std::size_t>(p)] = 1000;
      reference[static_cast<std::size_t>(p)] = 500;
    }
    for (const Run& run : darkRuns) {
      for (int p = run.start; p <= run.end; ++p) {
        profile[static_cast<std::size_t>(p)] = 100;
      }
    }
  }
  ProfileArray profile;
  ProfileArray reference;
};

ShadowList Find(const LitSide& side) {
  ShadowList out;
  out.fill(-9);  // whatever was there before is cleared
  FindShadowsSide(side.profile.data(), side.reference.data(), out);
  return out;
}

struct FindCase {
  std::string name;
  std::vector<Run> dark;
  // Slots not listed are zero through aggregate initialisation, so a -9 left over from Find in an
  // unused slot fails the comparison.
  ShadowList expected;
  // This can be lower than the number of runs in the list. Counting looks at the first eight
  // values only, so five runs give 4, and it stops at a zero, so a run starting at pixel 0 ends
  // the count: {700, 702, 0, 5} gives 1.
  int count;  // CountShadowSpans of the result
};

TEST(FindShadowsSideTest, WritesRunsOfTwoOrMorePixelsHighestFirst) {
  // In the case with single pixels, 990 and 970 are dropped without using up a place. The five
  // places go to the runs starting at 980, 960, 950, 940 and 930, and the run at 920 no longer
  // fits.
  const FindCase cases[] = {
      {"nothing dark", {}, {}, 0},
      {"single pixel", {{500, 500}}, {}, 0},
      {"two pixels", {{500, 501}}, {500, 501}, 1},
      {"three runs", {{100, 101}, {600, 620}, {900, 910}}, {900, 910, 600, 620, 100, 101}, 3},
      {"seven runs keep the five highest",
       {{300, 310}, {400, 410}, {500, 510}, {600, 610}, {700, 710}, {800, 810}, {950, 960}},
       {950, 960, 800, 810, 700, 710, 600, 610, 500, 510},
       4},
      {"single pixels do not count towards five",
       {{990, 990},
        {980, 981},
        {970, 970},
        {960, 961},
        {950, 951},
        {940, 941},
        {930, 931},
        {920, 921}},
       {980, 981, 960, 961, 950, 951, 940, 941, 930, 931},
       4},
      {"run from pixel 0", {{0, 5}}, {0, 5}, 0},
      {"run from pixel 0 below another", {{0, 5}, {700, 702}}, {700, 702, 0, 5}, 1},
      {"run up to the last pixel", {{998, 999}}, {998, 999}, 1},
      {"every pixel dark", {{0, 999}}, {0, 999}, 0},
  };
  for (const FindCase& c : cases) {
    const ShadowList found = Find(LitSide(c.dark));
    EXPECT_EQ(found, c.expected) << c.name;
    EXPECT_EQ(CountShadowSpans(found), c.count) << c.name;
  }
}

TEST(FindShadowsSideTest, ComparesStrictlyAndSigned) {
  LitSide side({});
  // Equal to the threshold is not dark, whatever the level.
  for (std::size_t p = 0; p < PROFILE_PIXELS; ++p) {
    // The levels run from 0 to 30969 (999 * 31), so equality is tried at a thousand different
    // values rather than at one.
    side.profile[p] = static_cast<std::int32_t>(p * 31 % 32768);
    side.reference[p] = side.profile[p];
  }
  EXPECT_EQ(Find(side), ShadowList{});
  // A negative value is below a threshold of 0.
  side.reference.fill(0);
  side.profile.fill(0);
  // Two neighbours are needed because a single dark pixel is not reported. An unsigned comparison
  // would take -1 for a huge value and find nothing.
  side.profile[10] = -1;
  side.profile[11] = -1;
  EXPECT_EQ(Find(side), (ShadowList{10, 11}));
}

// The references stay as SensorFrame constructs them, so the result depends on those initial
// values: with a profile of 0, a positive threshold on two adjacent pixels would already produce a
// run.
TEST(FindShadowsTest, NoSpansBeforeAnyReferenceBuild) {
  SensorFrame frame;
  frame.profileLeft.fill(0);
  frame.profileRight.fill(0);
  ShadowList left, right;
  left.fill(1);
  right.fill(1);
  FindShadows(frame, left, right);
  EXPECT_EQ(left, ShadowList{});
  EXPECT_EQ(right, ShadowList{});
}

TEST(FindShadowsTest, ScansEachSideAgainstItsOwnReference) {
  SensorFrame frame;
  frame.referenceLeft.fill(0);
  frame.referenceRight.fill(0);
  for (int p = 0; p < PROFILE_PIXELS; ++p) {
    frame.referenceLeft[static_cast<std::size_t>(p)] = 150;   // left profile is 100: all dark
    frame.referenceRight[static_cast<std::size_t>(p)] = 150;  // right profile is 200: none dark
  }
  // These two pixels drop below 150 on the right side only, which gives that side a result
  // different from the left one.
  frame.profileRight[300] = 0;
  frame.profileRight[301] = 0;
  ShadowList left, right;
  FindShadows(frame, left, right);
  EXPECT_EQ(left, (ShadowList{0, 999}));
  EXPECT_EQ(right, (ShadowList{300, 301}));
}

// A pair counts only if both of its values are nonzero: {900, 910, 600, 0} gives 1. The test is
// for zero and not for sign, so {-1, -2} counts as a pair.
TEST(CountShadowSpansTest, StopsAtFirstZeroAmongFirstEightValues) {
  struct Case {
    ShadowList list;
    int count;
  };
  const Case cases[] = {
      {{}, 0},
      {{900, 910}, 1},
      {{900, 0, 600, 620}, 0},
      {{900, 910, 600, 0}, 1},
      {{900, 910, 0, 5, 600, 620}, 1},
      {{1, 2, 3, 4, 5, 6, 7, 8}, 4},
      {{1, 2, 3, 4, 5, 6, 7, 0, 9, 10}, 3},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 4},
      {{-1, -2}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountShadowSpans(c.list), c.count) << ::testing::PrintToString(c.list);
  }
}

TEST(SortShadowListTest, SortsFirstTwoNValuesAsUnsigned) {
  struct Case {
    ShadowList list;
    // Counts pairs, so 2 * n values take part. They are sorted one by one and pairs are not kept
    // together in order: descending, the pair 900, 910 becomes 910, 900.
    int n;
    SortOrder order;
    ShadowList expected;
  };
  const Case cases[] = {
      {{900, 910, 600, 620}, 2, SortOrder::Ascending, {600, 620, 900, 910}},
      {{900, 910, 600, 620}, 2, SortOrder::Descending, {910, 900, 620, 600}},
      {{100, 101, 900, 910, 500, 520}, 3, SortOrder::Descending, {910, 900, 520, 500, 101, 100}},
      // Only values 0 .. 2n - 1 move.
      {{900, 910, 600, 620, 1, 2}, 1, SortOrder::Descending, {910, 900, 600, 620, 1, 2}},
      {{900, 910, 600, 620}, 0, SortOrder::Ascending, {900, 910, 600, 620}},
      // Negative values compare as large unsigned numbers.
      {{-1, 5, 3, 4}, 2, SortOrder::Ascending, {3, 4, 5, -1}},
      {{5, -2, 3, -1}, 2, SortOrder::Descending, {-1, -2, 5, 3}},
      // Counts outside 0 .. 8 stay inside the list.
      {{3, 1, 2}, -1, SortOrder::Ascending, {3, 1, 2}},
      {{16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
       100,
       SortOrder::Ascending,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
  };
  for (const Case& c : cases) {
    ShadowList list = c.list;
    SortShadowList(list, c.n, c.order);
    EXPECT_EQ(list, c.expected) << ::testing::PrintToString(c.list) << " n=" << c.n;
  }
}

TEST(ReferenceBuildTest, StartClearsPixelsAndSetsBothCountdowns) {
  SensorFrame frame;
  frame.referenceLeft.fill(7);
  frame.referenceRight.fill(8);
  StartReferenceBuild(frame);
  for (std::size_t p = 0; p < PROFILE_CAPACITY; ++p) {
    // Only the scanned pixels are cleared; the rest of the capacity keeps its 7 or 8.
    const bool pixel = p < PROFILE_PIXELS;
    EXPECT_EQ(frame.referenceLeft[p], pixel ? 0 : 7) << p;
    EXPECT_EQ(frame.referenceRight[p], pixel ? 0 : 8) << p;
  }
  EXPECT_EQ(frame.referenceCountLeft, 5);
  EXPECT_EQ(frame.referenceCountRight, 5);
}

TEST(ReferenceBuildTest, ThresholdIsThreeQuartersOfMeanAbove200) {
  struct Case {
    std::int32_t sum, threshold;
  };
  // The threshold is sum * 3 / 20 in whole numbers, but only if sum / 5 exceeds 200 after
  // truncation. 1004 / 5 gives 200, hence 0, while 1005 gives 3015 / 20 = 150. 1009 gives 151,
  // where three quarters of the truncated mean 201 would give 150.
  const Case cases[] = {
      {1005, 150}, {1004, 0}, {1009, 151}, {0, 0}, {-5000, 0}, {163835, 24575}, {5010, 751},
  };
  for (const Case& c : cases) {
    SensorFrame frame;
    frame.referenceRight.fill(c.sum);
    FinishReference(frame, Side::Right);
    EXPECT_EQ(frame.referenceRight[0], c.threshold) << c.sum;
    EXPECT_EQ(frame.referenceRight[999], c.threshold) << c.sum;
    EXPECT_EQ(frame.referenceRight[1000], c.sum) << "pixels above 999 stay";
    EXPECT_TRUE(frame.referenceLeft == SensorFrame().referenceLeft);
  }
}

TEST(ReferenceBuildTest, AddsFiveFramesPerSideThenFinishes) {
  SensorFrame frame;
  StartReferenceBuild(frame);
  frame.rawLeft.fill(0);
  frame.rawLeft[0] = 201;  // 5 x 201 = 1005: threshold 150
  frame.rawLeft[1] = 200;  // 5 x 200 = 1000: threshold 0
  frame.rawLeft[999] = 32767;
  frame.rawLeft[1000] = 5000;  // beyond the pixels: never added
  // Four calls take the countdown from 5 to 1 and leave plain sums. The fifth call adds its frame
  // and replaces the sums with thresholds in the same step.
  for (int i = 0; i < 4; ++i) {
    AccumulateReference(frame, Side::Left);
  }
  EXPECT_EQ(frame.referenceCountLeft, 1);
  EXPECT_EQ(frame.referenceLeft[0], 4 * 201) << "still a running sum";
  AccumulateReference(frame, Side::Left);
  EXPECT_EQ(frame.referenceCountLeft, 0);
  EXPECT_EQ(frame.referenceLeft[0], 150);
  EXPECT_EQ(frame.referenceLeft[1], 0);
  EXPECT_EQ(frame.referenceLeft[999], 32767 * 5 * 3 / 20);
  EXPECT_EQ(frame.referenceLeft[1000], 0);
  // A finished side is left alone; the other side is untouched throughout.
  const ProfileArray ready = frame.referenceLeft;
  // With the countdown at 0 the call must not add again, or pixel 0 would go from 150 to 351 and
  // stop being a threshold.
  AccumulateReference(frame, Side::Left);
  EXPECT_TRUE(frame.referenceLeft == ready);
  EXPECT_EQ(frame.referenceCountLeft, 0);
  EXPECT_EQ(frame.referenceCountRight, 5);
  EXPECT_TRUE(std::all_of(frame.referenceRight.begin(), frame.referenceRight.end(),
                          [](std::int32_t v) { return v == 0; }));
}

}  // namespace
}  // namespace quorix
