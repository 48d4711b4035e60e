/*
 * Tests the fine tune search in two layers. The decision tests hand DecideFineTuneOffsets made-up
 * spreads for pairs of offsets, which fixes its choice, its limit and its return to 55 without
 * geometry. The fixture tests build captures, run FineTuneSearch and FineTuneSearchDirect on
 * copies of one panel, and require the same outcome, matching panels and unchanged captures. A
 * test fills left and right before it calls RunBoth and finds the chosen offsets in result
 * afterwards.
 */
#include "sensing/fine_tune_search.h"

#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <utility>

#include <gtest/gtest.h>

#include "sensing/fine_tune_decision.h"
#include "support/span_geometry.h"

namespace quorix {
namespace {

using test_support::Around;
using test_support::Spans;

// Compares field by field, so a failure names the field that differs as well as the seed that led
// to it.
void ExpectSamePanel(const PanelParameters& a, const PanelParameters& b, int seed) {
  EXPECT_EQ(a.Nled_L, b.Nled_L) << "seed " << seed;
  EXPECT_EQ(a.Nled_R, b.Nled_R) << "seed " << seed;
  EXPECT_EQ(a.refPixel_L, b.refPixel_L) << "seed " << seed;
  EXPECT_EQ(a.refPixel_R, b.refPixel_R) << "seed " << seed;
  EXPECT_EQ(a.ledBase_L, b.ledBase_L) << "seed " << seed;
  EXPECT_EQ(a.ledBase_R, b.ledBase_R) << "seed " << seed;
  EXPECT_EQ(a.L1, b.L1) << "seed " << seed;
  EXPECT_EQ(a.H1, b.H1) << "seed " << seed;
  EXPECT_EQ(a.L_start, b.L_start) << "seed " << seed;
  EXPECT_EQ(a.L_end, b.L_end) << "seed " << seed;
  EXPECT_EQ(a.R_start, b.R_start) << "seed " << seed;
  EXPECT_EQ(a.R_end, b.R_end) << "seed " << seed;
  EXPECT_EQ(a.deviceWords, b.deviceWords) << "seed " << seed;
}

// Spreads of trial pairs for the decision: `fallback` everywhere except the listed pairs.
struct SpreadGrid {
  // Keyed by (Nled_L, Nled_R) themselves, not by their distances from 55.
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> at;
  std::int32_t fallback;

  // Stands in for the geometry: the decision calls it with a trial pair and gets the listed
  // spread, or the fallback for a pair not listed.
  std::int32_t operator()(std::int32_t nl, std::int32_t nr) const {
    const auto it = at.find({nl, nr});
    return it == at.end() ? fallback : it->second;
  }
};

TEST(FineTuneDecisionTest, SmallestSpreadAboveZeroWithinRangeAndLimit) {
  struct Case {
    const char* name;
    SpreadGrid grid;
    std::int32_t limit;
    int accepted;
    // The expected spread is 0 when the offsets go back to 55, but the spread that was found when
    // only the limit rejects it.
    std::int32_t spread, nledL, nledR;
  };
  // Trial offsets are 55 plus (dL, dR), so (100, 55) is (45, 0). The best pair is the one with the
  // smallest positive spread. If either of its offsets is above 99, both return to 55, even though
  // pairs in range exist with the fallback spread of 9. Otherwise the limit decides: 4 * 1000 =
  // 4000 still passes and 4001 does not, while a limit of 10 allows 40 and so rejects 41. In the
  // tie at 7, dL = 7 beats 35, and then dR = -25 beats 15.
  const Case cases[] = {
      {"a spread of 0 never counts", {{{{55, 55}, 0}, {{56, 57}, 5}}, 9}, 1000, 1, 5, 56, 57},
      {"the first positive spread stays best", {{{{5, 5}, 3}}, 9}, 1000, 1, 3, 5, 5},
      {"4000 is accepted", {{{{60, 40}, 4000}}, 5000}, 1000, 1, 4000, 60, 40},
      {"4001 is rejected, offsets kept", {{{{60, 40}, 4001}}, 5000}, 1000, 0, 4001, 60, 40},
      {"the limit is 4 times fineTuneLimit", {{{{60, 40}, 41}}, 50}, 10, 0, 41, 60, 40},
      {"best (dL, dR) = (45, 0): offsets back to 55", {{{{100, 55}, 1}}, 9}, 1000, 0, 0, 55, 55},
      {"Nled_R 100 is out of range", {{{{50, 100}, 1}}, 9}, 1000, 0, 0, 55, 55},
      {"99 is in range", {{{{99, 99}, 1}}, 9}, 1000, 1, 1, 99, 99},
      {"ties: smaller dL, then smaller dR",
       {{{{62, 70}, 7}, {{62, 30}, 7}, {{90, 5}, 7}}, 9},
       1000,
       1,
       7,
       62,
       30},
      {"negative spreads never count", {{{{70, 70}, -5}, {{71, 71}, 8}}, 9}, 1000, 1, 8, 71, 71},
      {"no spread above 0: offsets back to 55", {{}, 0}, 1000, 0, 0, 55, 55},
  };
  for (const Case& c : cases) {
    PanelParameters panel;
    // The two bases differ, so a reference pixel built from the wrong side's base shows.
    panel.ledBase_L = 380;
    panel.ledBase_R = 99;
    const FineTuneOutcome outcome = DecideFineTuneOffsets(panel, c.limit, c.grid);
    EXPECT_EQ(outcome.accepted, c.accepted) << c.name;
    EXPECT_EQ(outcome.spread, c.spread) << c.name;
    EXPECT_EQ(panel.Nled_L, c.nledL) << c.name;
    EXPECT_EQ(panel.Nled_R, c.nledR) << c.name;
    // The reference pixels follow the final offsets in rejected cases too: after a return to 55
    // they are 380 + 55 = 435 and 99 + 55 = 154.
    EXPECT_EQ(panel.refPixel_L, 380 + c.nledL) << c.name;
    EXPECT_EQ(panel.refPixel_R, 99 + c.nledR) << c.name;
  }
}

TEST(FineTuneDecisionTest, SpreadIsComputedAgainAtTheChosenOffsets) {
  // The search sees 100 everywhere, so pass 1 stops at (5, 5); 1 + 101 * 101 calls later the
  // spread recomputed there (the captures' points may carry over differently) is 4001.
  int calls = 0;
  PanelParameters panel;
  const FineTuneOutcome outcome =
      DecideFineTuneOffsets(panel, 1000, [&](std::int32_t, std::int32_t) {
        // Calls 1 to 10202 give 100 and call 10203 gives 4001, just above 4 * 1000. The count ties
        // this test to the number of spreads the search asks for, so a change to the passes or
        // their range has to change it too.
        return ++calls > 1 + 101 * 101 ? std::int32_t{4001} : std::int32_t{100};
      });
  EXPECT_EQ(outcome.accepted, 0);
  EXPECT_EQ(outcome.spread, 4001);
  // A rejection by the limit keeps the chosen pair; it does not go back to 55.
  EXPECT_EQ(panel.Nled_L, 5);
  EXPECT_EQ(panel.Nled_R, 5);
}

class FineTuneSearchTest : public ::testing::Test {
 protected:
  // Runs both searches on the same captures and panel and checks that they agree.
  FineTuneOutcome RunBoth(const PanelParameters& start, std::int32_t limit, int seed = 0) {
    // Both searches write their offsets into the panel they are given, so each gets its own copy
    // of the start.
    PanelParameters fast = start;
    PanelParameters direct = start;
    // Kept to show that neither search changes the captures; if the first one did, the second
    // would run on different input.
    const FineTuneCaptures leftBefore = left;
    const FineTuneCaptures rightBefore = right;
    const FineTuneOutcome a = FineTuneSearch(fast, left, right, limit);
    const FineTuneOutcome b = FineTuneSearchDirect(direct, left, right, limit);
    EXPECT_EQ(a.accepted, b.accepted) << "seed " << seed;
    EXPECT_EQ(a.spread, b.spread) << "seed " << seed;
    ExpectSamePanel(fast, direct, seed);
    EXPECT_EQ(left, leftBefore);
    EXPECT_EQ(right, rightBefore);
    // The fast search's panel stands for both here, as the two have just been compared.
    result = fast;
    return a;
  }

  // GoogleTest builds a new fixture for each test, so the captures start as empty lists and a test
  // fills just the slots it needs.
  FineTuneCaptures left{};
  FineTuneCaptures right{};
  PanelParameters result;
};

TEST_F(FineTuneSearchTest, FindsTheOffsetsTheCapturesWereTakenWith) {
  PanelParameters truth;
  truth.Nled_L = 57;
  truth.Nled_R = 49;
  test_support::FineTuneGridCaptures(truth, left, right);
  // The starting offsets are far from the true 57 and 49, so a search that merely kept them would
  // fail the checks below.
  PanelParameters start;  // Nled_L 45, Nled_R 26
  start.ledBase_L = 380;
  start.ledBase_R = 99;
  const FineTuneOutcome outcome = RunBoth(start, 1000);
  EXPECT_EQ(outcome.accepted, 1);
  EXPECT_GT(outcome.spread, 0);
  EXPECT_LE(outcome.spread, 4000);
  // Offsets within 3 of the truth pass: 54 to 60 on the left and 46 to 52 on the right.
  EXPECT_NEAR(result.Nled_L, 57, 3);
  EXPECT_NEAR(result.Nled_R, 49, 3);
  EXPECT_EQ(result.refPixel_L, 380 + result.Nled_L);
  EXPECT_EQ(result.refPixel_R, 99 + result.Nled_R);

  // With a limit of 0 the same spread is rejected and the searched offsets stay.
  const PanelParameters found = result;
  // 4 * 0 = 0, and the spread found above is positive, so it cannot pass.
  const FineTuneOutcome strict = RunBoth(start, 0);
  EXPECT_EQ(strict.accepted, 0);
  EXPECT_EQ(strict.spread, outcome.spread);
  EXPECT_EQ(result.Nled_L, found.Nled_L);
  EXPECT_EQ(result.Nled_R, found.Nled_R);
  EXPECT_EQ(result.refPixel_L, found.refPixel_L);
}

TEST_F(FineTuneSearchTest, NoCaptureWithAPointLeavesTheOffsetsAt55) {
  // Empty lists, and two spans on each side: TriangulateOnce finds no point in either.
  const ShadowList two = Spans({{300, 306}, {600, 606}});
  for (const ShadowList& list : {ShadowList{}, two}) {
    left.fill(list);
    right.fill(list);
    PanelParameters start;
    start.ledBase_L = 11;
    start.ledBase_R = 889;
    const FineTuneOutcome outcome = RunBoth(start, 1000);
    EXPECT_EQ(outcome.accepted, 0);
    EXPECT_EQ(result.Nled_L, 55);
    EXPECT_EQ(result.Nled_R, 55);
    // 11 + 55 = 66 on the left and 889 + 55 = 944 on the right: the reference pixels are set even
    // though nothing was found.
    EXPECT_EQ(result.refPixel_L, 66);
    EXPECT_EQ(result.refPixel_R, 944);
  }
}

TEST_F(FineTuneSearchTest, OneCaptureWithAPointGivesNoSpreadAnywhere) {
  // Only target 0 gives a point: every other capture repeats it, so each spread is 0.
  PanelParameters truth;
  ShadowList l;
  ShadowList r;
  test_support::TouchCapture(1000, 1000, truth, l, r);
  // The other slots keep the fixture's empty lists, which give no point of their own.
  left[0] = l;
  right[0] = r;
  const FineTuneOutcome outcome = RunBoth(PanelParameters{}, 1000);
  EXPECT_EQ(outcome.accepted, 0);
  EXPECT_EQ(result.Nled_L, 55);
  EXPECT_EQ(result.Nled_R, 55);
}

// Captures of many kinds: touches seen as the search expects them, with noise in the pixels;
// nothing; several spans that give no point; one span past pixel 900 or below 100 against
// several on the other side; spans at pixels the table does not reach or below 0.
void RandomCaptures(std::mt19937& rng, const PanelParameters& truth, FineTuneCaptures& left,
                    FineTuneCaptures& right) {
  // Ten equally likely kinds: 0 to 5 are noisy touches, and 6 to 9 are one special kind each.
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<int> noise(-2, 2);
  std::uniform_int_distribution<int> width(0, 8);
  std::uniform_int_distribution<int> pixel(-60, 1100);
  // With up to five spans the last index written is 2 * 4 + 1 = 9, so a ShadowList needs room for
  // at least ten values.
  std::uniform_int_distribution<int> spanCount(1, 5);
  for (int k = 0; k < FINE_TUNE_CAPTURES; ++k) {
    ShadowList& l = left[static_cast<std::size_t>(k)];
    ShadowList& r = right[static_cast<std::size_t>(k)];
    // The caller reuses the same arrays for every seed. Without this, kind 6 would keep the spans
    // of the seed before, and kind 7 would keep those past its last span.
    l = {};
    r = {};
    const int what = kind(rng);
    if (what <= 5) {
      double x = 0;
      double y = 0;
      test_support::FineTuneTarget(k, truth, x, y);
      const std::int32_t lp = test_support::LeftPixelToward(x, y, truth) + noise(rng);
      const std::int32_t rp = test_support::RightPixelToward(x, y, truth) + noise(rng);
      // The two half widths are drawn separately, so the middle of the span moves as well: 3 to
      // the left and 7 to the right shift it by 2 pixels. Values in braces are evaluated from left
      // to right, which fixes the order of the draws.
      l = Spans({{lp - width(rng), lp + width(rng)}});
      r = Spans({{rp - width(rng), rp + width(rng)}});
    } else if (what == 6) {
      // nothing seen
    } else if (what == 7) {
      const int n = spanCount(rng);
      const int m = spanCount(rng);
      for (int i = 0; i < n; ++i) {
        // The two ends are drawn independently, so a span may end before it starts, lie below 0 or
        // overlap another.
        l[static_cast<std::size_t>(2 * i)] = pixel(rng);
        l[static_cast<std::size_t>(2 * i + 1)] = pixel(rng);
      }
      for (int i = 0; i < m; ++i) {
        r[static_cast<std::size_t>(2 * i)] = pixel(rng);
        r[static_cast<std::size_t>(2 * i + 1)] = pixel(rng);
      }
    } else if (what == 8) {
      l = Spans({{300, 306}, {500 + width(rng), 520}, {700, 701}});
      r = Spans({{901 + width(rng), 990}});
    } else {
      // The start is 2 to 10 and the end 99, so the whole span lies below 100. On the right, a
      // width of 0 gives a span of one pixel, 400 to 400.
      l = Spans({{2 + width(rng), 99}});
      r = Spans({{150, 160}, {400, 400 + width(rng)}});
    }
  }
}

TEST_F(FineTuneSearchTest, FastSearchAgreesWithTheDirectOneOnRandomCaptures) {
  int accepted = 0;
  int rejectedBySpread = 0;
  int resetTo55 = 0;
  for (int seed = 1; seed <= 27; ++seed) {
    // The seed fixes all draws of a round, so the seed in a failure message is enough to repeat it
    // with the same standard library.
    std::mt19937 rng(static_cast<std::uint32_t>(seed));
    PanelParameters truth;
    truth.L1 = std::uniform_int_distribution<std::int32_t>(3000, 7000)(rng);
    truth.H1 = std::uniform_int_distribution<std::int32_t>(1500, 4000)(rng);
    // True offsets may reach 100, one more than the decision accepts, so a search that finds them
    // exactly can still go back to 55.
    truth.Nled_L = std::uniform_int_distribution<std::int32_t>(10, 100)(rng);
    truth.Nled_R = std::uniform_int_distribution<std::int32_t>(10, 100)(rng);
    RandomCaptures(rng, truth, left, right);
    PanelParameters start;
    start.L1 = truth.L1;
    start.H1 = truth.H1;
    start.ledBase_L = std::uniform_int_distribution<std::int32_t>(380, 479)(rng);
    start.ledBase_R = std::uniform_int_distribution<std::int32_t>(0, 99)(rng);
    if (seed > 24) {
      // Distances between the sensors that put every point, or some, out of reach.
      const std::int32_t odd[] = {0, -4800, 900000000};
      // Seeds 25, 26 and 27 take 0, -4800 and 900000000. The captures were already made with the
      // true L1, so here they no longer fit the panel being searched.
      start.L1 = odd[seed - 25];
    }
    // Seed 3 gets the limit 0, which no positive spread can pass. Seed 4 gets the largest 32-bit
    // value, and four times that no longer fits in 32 bits, so the limit test has to cope with the
    // product.
    const std::int32_t limits[] = {1000, 1000, 100, 0, std::numeric_limits<std::int32_t>::max()};
    const std::int32_t limit = limits[seed % 5];
    const FineTuneOutcome outcome = RunBoth(start, limit, seed);
    if (outcome.accepted == 1) {
      // A positive spread without acceptance means the limit rejected it; a spread of 0 means the
      // offsets went back to 55.
      ++accepted;
    } else if (outcome.spread > 0) {
      ++rejectedBySpread;
    } else {
      ++resetTo55;
    }
  }
  // The seeds reach every outcome.
  EXPECT_GT(accepted, 0);
  EXPECT_GT(rejectedBySpread, 0);
  EXPECT_GT(resetTo55, 0);
}

}  // namespace
}  // namespace quorix
