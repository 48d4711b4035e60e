/*
 * Checks how shadow spans seen by a left and a right sensor become one or two touch points, first
 * through the slope and intersection arithmetic, then through whole frames. Frame tests feed span
 * lists to RunFrame and mostly compare the output with points that Meet computes from the same
 * spans, so pixel rounding does not disturb exact comparisons. One TriangulationState carries the
 * history from frame to frame, so the order of the calls inside a test is part of what it checks.
 * Other tests plant that state by hand to reach a branch directly. Recognisable values planted in
 * the output show whether a call wrote to it.
 */
#include "sensing/triangulation.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "sensing/lens_table.h"
#include "sensing/two_touch_pairing.h"
#include "support/span_geometry.h"

namespace quorix {
namespace {

using test_support::Around;
using test_support::Meet;
using test_support::Spans;
using Span = std::pair<std::int32_t, std::int32_t>;

// Serves both as the operand that makes the 32-bit squares wrap and as the expected mark for a
// coordinate that does not fit an int32.
constexpr std::int32_t MIN32 = std::numeric_limits<std::int32_t>::min();

// A place becomes a pixel and then a span around that pixel, so the resulting ray passes near (x,
// y), not exactly through it. Exact expectations therefore come from Meet on the spans.
Span LeftToward(double x, double y, const PanelParameters& panel) {
  return Around(test_support::LeftPixelToward(x, y, panel));
}
Span RightToward(double x, double y, const PanelParameters& panel) {
  return Around(test_support::RightPixelToward(x, y, panel));
}

// The order carries meaning: Points(A, B) and Points(B, A) are different outputs, and the tests on
// touch identity depend on that.
TouchPoints Points(const Point& a, const Point& b) {
  return {a.x, a.y, b.x, b.y};
}

// Runs one frame on copies of the lists, as the dispatcher does with its members.
int RunFrame(TriangulationState& state, const PanelParameters& panel, ShadowList left,
             ShadowList right, TouchPoints& out) {
  // Triangulate sorts the lists it is given. Because the parameters here are copies, a case's own
  // lists keep their order and can be used again after the run.
  return Triangulate(state, panel, left, right, out);
}

TEST(SqDistTest, SquaresWrapLikeA32BitMachine) {
  struct Case {
    std::int32_t ax, ay, bx, by, sq, tenth;
  };
  // The tenth is a sum of two truncated quotients: for 3 and 3 it is 9/10 + 9/10 = 0, where
  // dividing the sum 18 would give 1. In the last row 46341 squared is 2147488281, and taking off
  // 2^32 leaves -2147479015.
  const Case cases[] = {
      {0, 0, 3, 4, 25, 1},      // 9/10 + 16/10
      {10, 20, 13, 23, 18, 0},  // each term divided on its own
      {100, 0, 0, 100, 20000, 2000},
      {MIN32, MIN32, 0, 0, 0, 0},                 // (-2^31)^2 wraps to 0
      {MIN32, 0, 1, 0, 1, 0},                     // difference wraps to 2^31 - 1, its square to 1
      {46341, 0, 0, 0, -2147479015, -214747901},  // square just past 2^31 - 1, truncated /10
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SqDist(c.ax, c.ay, c.bx, c.by), c.sq) << c.ax << "," << c.ay;
    EXPECT_EQ(SqDistTenth(c.ax, c.ay, c.bx, c.by), c.tenth) << c.ax << "," << c.ay;
  }
}

TEST(SpanTangentTest, MiddleRayInAngleWithTableClamping) {
  // Order of the two pixels does not matter.
  EXPECT_EQ(SpanTangentLeft(300, 320, 45), SpanTangentLeft(320, 300, 45));
  EXPECT_EQ(SpanTangentRight(300, 320, 26), SpanTangentRight(320, 300, 26));
  // A single pixel gives its table slope back.
  EXPECT_NEAR(SpanTangentLeft(145, 145, 45), TAN_TABLE_LEFT[100], 1e-9);
  // The table index is the pixel less the sensor's offset, so 126 - 26 on the right and 145 - 45
  // on the left both reach entry 100.
  EXPECT_NEAR(SpanTangentRight(126, 126, 26), TAN_TABLE_RIGHT[100], 1e-9);
  // Indices below 0 take entry 0, indices of 479 and more take entry 478.
  EXPECT_EQ(SpanTangentLeft(-7, 44, 45), SpanTangentLeft(0, 0, 45));
  EXPECT_NEAR(SpanTangentLeft(-7, 44, 45), TAN_TABLE_LEFT[0], 1e-9);
  // Index 479 and index 954 both clamp to 478, so the span shrinks to a single ray and must equal
  // the one-pixel result exactly.
  EXPECT_EQ(SpanTangentLeft(45 + 479, 999, 45), SpanTangentLeft(45 + 478, 45 + 478, 45));
  // (pi taken to ten digits shifts the slopes beyond the perpendicular a little.)
  EXPECT_NEAR(SpanTangentRight(26 + 479, 2000, 26), TAN_TABLE_RIGHT[478], 1e-9);
  EXPECT_NEAR(SpanTangentRight(-100, 25, 26), TAN_TABLE_RIGHT[0], 1e-6);
  // A span across the pole (indices 450 and 458, 89.355 and 90.639 degrees) has its middle ray
  // at 89.997 degrees: a very large positive slope, where the mean slope would be -0.477.
  const double pole = SpanTangentLeft(450 + 45, 458 + 45, 45);
  // The tangent of 89.997 degrees is about 19100. The wide bounds allow for rounding in the angle,
  // which the tangent magnifies greatly this near the pole, yet still rule out a mean of the two
  // slopes.
  EXPECT_GT(pole, 10000.0);
  EXPECT_LT(pole, 30000.0);
  // The right table mirrors the left one.
  EXPECT_EQ(SpanTangentRight(26 + 478 - 450, 26 + 478 - 458, 26), pole);
}

TEST(IntersectRaysTest, TruncatesAndMarksWhatAnInt32CannotHold) {
  struct Case {
    double tR, tL;
    std::int32_t L1;
    Point expected;
  };
  // The rows follow x = tR * L1 / (tR + tL) and y = tL * x. In the third row x is -3.33 and y is
  // -13.3; y must come from x before truncation, since -3 * 4 would give -12. Each coordinate is
  // marked on its own, so one can be MIN32 while the other is valid.
  const Case cases[] = {
      {1.0, 1.0, 4800, {2400, 2400}},
      {1.0, 2.0, 10, {3, 6}},      // 3.33, 6.67
      {-1.0, 4.0, 10, {-3, -13}},  // -3.33, -13.3: toward zero
      {1.0, 0.0, 2147483647, {2147483647, 0}},
      {1.0, -1.0, 4800, {MIN32, MIN32}},              // parallel rays
      {0.0, 0.0, 4800, {MIN32, MIN32}},               // 0 / 0
      {1.0, -0.999999999, 4800, {MIN32, MIN32}},      // far beyond the int32 range
      {1.0, -0.5, 2147483647, {MIN32, -2147483647}},  // x too large, y still fits
      {1.0, -0.5, 1073741824, {MIN32, -1073741824}},  // x exactly 2^31
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntersectRays(c.tR, c.tL, c.L1), c.expected) << c.tR << " " << c.tL;
  }
}

// The helpers below share state, panel and out, so a sequence of calls plays consecutive frames.
// Each test gets a fresh fixture, and nothing carries over between tests.
class TriangulateTest : public ::testing::Test {
 protected:
  // Two touches side by side, and a third on the right sensor's ray through A.
  void SetUp() override {
    lA = LeftToward(1500, 1200, panel);
    rA = RightToward(1500, 1200, panel);
    lB = LeftToward(3300, 1800, panel);
    rB = RightToward(3300, 1800, panel);
    // The slope is taken from the span rA itself, not from the ideal place of A. This puts the
    // target for lC on the ray the code will really use, so C lands close to x = 600.
    const double tR = SpanTangentRight(rA.first, rA.second, panel.Nled_R);
    lC = LeftToward(600, tR * (panel.L1 - 600), panel);
    A = Meet(lA, rA, panel);
    B = Meet(lB, rB, panel);
    C = Meet(lC, rA, panel);
  }

  int OneTouch() { return RunFrame(state, panel, Spans({lA}), Spans({rA}), out); }
  // Both left rays cross the same right ray, so the candidates are C and A. The frame alone cannot
  // tell whether there are two touches, which is why the state holds it back for a while.
  int OneAndTwo() { return RunFrame(state, panel, Spans({lC, lA}), Spans({rA}), out); }
  int TwoAndTwo() { return RunFrame(state, panel, Spans({lA, lB}), Spans({rB, rA}), out); }
  int Empty() { return RunFrame(state, panel, ShadowList{}, ShadowList{}, out); }

  PanelParameters panel;
  // The phases seen in these tests are 1 after a one-touch frame, 2 after a one-and-two frame that
  // gave two points, 4 after a two-and-two frame and 0 after a second empty frame.
  TriangulationState state;
  TouchPoints out;
  Span lA, rA, lB, rB, lC;
  Point A, B, C;
};

TEST_F(TriangulateTest, OneSpanEachSideGivesOnePointAndSortsTheLists) {
  // The left span is handed in reversed and must come back in the order Around gives. The right
  // span is handed in as Around gives it and must end up reversed, because the two sides sort in
  // opposite directions.
  ShadowList left = Spans({{lB.second, lB.first}});
  ShadowList right = Spans({rB});
  // A single point writes just the first two slots, so -7 and -9 must survive in the output, while
  // the stored previous points get zeros there.
  out = {0, 0, -7, -9};
  EXPECT_EQ(Triangulate(state, panel, left, right, out), 1);
  EXPECT_EQ(out, (TouchPoints{B.x, B.y, -7, -9}));
  EXPECT_NEAR(B.x, 3300, 40);
  EXPECT_NEAR(B.y, 1800, 40);
  EXPECT_EQ(left[0], lB.first);
  EXPECT_EQ(right[0], rB.second);
  EXPECT_EQ(state.phase, 1);
  EXPECT_EQ(state.prevCount, 1);
  EXPECT_EQ(state.prevPoints, (TouchPoints{B.x, B.y, 0, 0}));
}

TEST_F(TriangulateTest, OnePointWithOnlyOneCoordinatePositiveIsOutput) {
  // Left ray just past the perpendicular, right ray at 30 degrees: x < 0 < y.
  const Span left = Around(panel.Nled_L + 460);
  const Span right = RightToward(0, panel.L1 * 0.57735, panel);
  const Point p = Meet(left, right, panel);
  ASSERT_LE(p.x, 0);
  ASSERT_GT(p.y, 0);
  // A previous touch at a quite different place makes a wrong fallback visible: if the frame were
  // rejected for its negative x, 700 and 800 would come out.
  state.prevCount = 1;
  state.prevPoints = {700, 800, 0, 0};
  EXPECT_EQ(RunFrame(state, panel, Spans({left}), Spans({right}), out), 1);
  EXPECT_EQ(out, (TouchPoints{p.x, p.y, 0, 0}));
}

TEST_F(TriangulateTest, AcceptingAfterTwoApartTouchesTakesTheOtherPairingNext) {
  state.prevCount = 1;
  state.phase = 4;
  // Fifteen held frames are the limit after one touch, so this frame is accepted at once instead
  // of repeating the previous point.
  state.holdCount = 15;
  state.lastParallel = 1;
  ASSERT_EQ(OneAndTwo(), 2);
  EXPECT_EQ(state.preferCross, 1);
  EXPECT_EQ(state.phase, 2);
  // The same spans are run again from phase 1. Now preferCross has to stay 0, which shows that the
  // switch of pairing depends on coming from a two-and-two frame.
  state.phase = 1;
  state.preferCross = 0;
  ASSERT_EQ(OneAndTwo(), 2);
  EXPECT_EQ(state.preferCross, 0);
}

TEST_F(TriangulateTest, EmptyFramesLeaveTheOutputAndEndThePhaseOnTheSecond) {
  ASSERT_EQ(OneTouch(), 1);
  // A nonzero value is planted so that its clearing by the first empty frame can be seen. The
  // phase outlives that frame and drops to 0 on the next.
  state.lastDx2 = 5;
  out = {11, 12, 13, 14};
  EXPECT_EQ(Empty(), 0);
  EXPECT_EQ(out, (TouchPoints{11, 12, 13, 14}));
  EXPECT_EQ(state.phase, 1);
  EXPECT_EQ(state.lastDx2, 0);
  EXPECT_EQ(state.prevPoints, (TouchPoints{A.x, A.y, 0, 0}));
  EXPECT_EQ(Empty(), 0);
  EXPECT_EQ(state.phase, 0);
}

TEST_F(TriangulateTest, OneSideWithoutTwoUsableSpansRepeatsThePreviousResult) {
  const Span s1{100, 110}, s2{200, 210}, s3{300, 310}, s4{400, 410};
  struct Case {
    ShadowList left, right;
    int expected;
  };
  const Case cases[] = {
      {ShadowList{}, Spans({s1}), 1},
      {Spans({s1, s2}), ShadowList{}, 1},
      {Spans({s1, s2, s3, s4}), Spans({s1, s2}), 1},
      {Spans({s1, s2, s3}), ShadowList{}, 0},
      {Spans({s1, s2, s3}), Spans({s1, s2, s3}), 0},
  };
  for (const Case& c : cases) {
    state = {};
    ASSERT_EQ(OneTouch(), 1);
    // Clearing the output after the one-touch frame separates the two outcomes: a repeat must
    // write A again, while a result of 0 must end with all zeros.
    out = {};
    EXPECT_EQ(RunFrame(state, panel, c.left, c.right, out), c.expected);
    EXPECT_EQ(out, (c.expected == 1 ? TouchPoints{A.x, A.y, 0, 0} : TouchPoints{}));
  }
}

TEST_F(TriangulateTest, ParallelRaysRepeatThePreviousFirstPoint) {
  // These spans' middle rays are nearly parallel: they meet far beyond the int32 range.
  panel.L1 = 200000;
  const Span left{42, 47}, right{435, 479};
  // Makes sure the spans really produce the overflow mark in both coordinates. Otherwise the frame
  // would output an ordinary point and the fallback would go untested.
  ASSERT_EQ(Meet(left, right, panel), (Point{MIN32, MIN32}));
  state.prevCount = 1;
  state.prevPoints = {321, 654, 0, 0};
  out = {};
  EXPECT_EQ(RunFrame(state, panel, Spans({left}), Spans({right}), out), 1);
  EXPECT_EQ(out, (TouchPoints{321, 654, 0, 0}));
}

TEST_F(TriangulateTest, OneAndTwoIsHeldFifteenFramesAfterOneTouch) {
  ASSERT_EQ(OneTouch(), 1);
  // The output is cleared before each frame, so a held frame has to write the previous point again
  // and not merely leave it standing. The sixteenth frame is accepted, with A first because it was
  // the previous touch.
  for (int frame = 1; frame <= 15; ++frame) {
    out = {};
    ASSERT_EQ(OneAndTwo(), 1) << "frame " << frame;
    EXPECT_EQ(out, (TouchPoints{A.x, A.y, 0, 0}));
  }
  out = {};
  EXPECT_EQ(OneAndTwo(), 2);
  EXPECT_EQ(out, Points(A, C));
  EXPECT_EQ(state.phase, 2);
}

TEST_F(TriangulateTest, OneAndTwoIsNeverAcceptedAfterAnEmptyFrame) {
  ASSERT_EQ(OneTouch(), 1);
  ASSERT_EQ(Empty(), 0);
  // Forty frames go well past both hold limits, 15 and 5, so a hold that was merely longer would
  // show up here.
  for (int frame = 1; frame <= 40; ++frame) {
    out = {1, 2, 3, 4};
    ASSERT_EQ(OneAndTwo(), 0) << "frame " << frame;
    EXPECT_EQ(out, (TouchPoints{1, 2, 3, 4}));
  }
}

TEST_F(TriangulateTest, OneAndTwoIsHeldFiveFramesAfterTwoTouches) {
  ASSERT_EQ(OneTouch(), 1);
  ASSERT_EQ(TwoAndTwo(), 2);
  ASSERT_EQ(out, Points(A, B));  // the cross pairing: A and B are side by side
  // The count is 2 both while the frame is held and after it is accepted, and the phase is already
  // 2 during the hold. The points alone show the change, when C replaces B in the sixth frame.
  for (int frame = 1; frame <= 5; ++frame) {
    out = {};
    ASSERT_EQ(OneAndTwo(), 2) << "frame " << frame;
    EXPECT_EQ(out, Points(A, B));
    EXPECT_EQ(state.phase, 2);
  }
  out = {};
  EXPECT_EQ(OneAndTwo(), 2);
  EXPECT_EQ(out, Points(A, C));
}

TEST_F(TriangulateTest, PairingSwitchesAfterOneSideSeesTheTouchesAsOne) {
  ASSERT_EQ(OneTouch(), 1);
  ASSERT_EQ(TwoAndTwo(), 2);
  EXPECT_EQ(state.lastParallel, 0);
  EXPECT_EQ(state.twoByTwoSeen, 1);

  // The ghosts of the side-by-side pair both lie inside the touch area.
  const Point ghost1 = Meet(lB, rA, panel);
  // A ghost joins one touch's left ray to the other's right ray. From the ideal slopes they lie
  // near (1920, 1047) and (2880, 2304).
  const Point ghost2 = Meet(lA, rB, panel);
  // The ghosts must be inside the height H1, since a pairing with a point outside it is turned
  // down. With both pairings plausible, the outcome rests on preferCross.
  ASSERT_GT(ghost1.y, 0);
  ASSERT_LT(ghost1.y, panel.H1);
  ASSERT_GT(ghost2.y, 0);
  ASSERT_LT(ghost2.y, panel.H1);

  ASSERT_EQ(OneAndTwo(), 2);  // held: prefers the pairing not used before
  EXPECT_EQ(state.preferCross, 0);
  ASSERT_EQ(TwoAndTwo(), 2);
  EXPECT_EQ(state.lastParallel, 1);
  EXPECT_EQ(state.phase, 4);
  EXPECT_TRUE(out == Points(ghost1, ghost2) || out == Points(ghost2, ghost1));

  // The last pairing was the parallel one, so this frame turns the preference back to cross, and
  // the next two-and-two frame finds A and B again.
  ASSERT_EQ(OneAndTwo(), 2);
  EXPECT_EQ(state.preferCross, 1);
  ASSERT_EQ(TwoAndTwo(), 2);
  EXPECT_EQ(state.lastParallel, 0);
  EXPECT_TRUE(out == Points(A, B) || out == Points(B, A));
}

TEST_F(TriangulateTest, TwoPointsKeepTheIdentityOfThePreviousPoints) {
  struct Case {
    std::int32_t prevCount;
    TouchPoints prev;
    TouchPoints expected;
  };
  // With one previous point, the nearer new point takes the first slot. From (-3000, -3000), A is
  // nearer than B, about 37.9 against 62.7 million squared, so A comes first, although A is nearer
  // still to the zeros in the unused second slot.
  const Case cases[] = {
      {2, Points(A, B), Points(A, B)},
      {2, Points(B, A), Points(B, A)},
      {1, TouchPoints{B.x + 5, B.y, 0, 0}, Points(B, A)},
      {1, TouchPoints{A.x, A.y + 5, 0, 0}, Points(A, B)},
      {1, TouchPoints{-3000, -3000, 0, 0}, Points(A, B)},  // only the one previous point counts
      {2, Points(A, A), Points(A, B)},                     // a tie keeps the order
  };
  for (const Case& c : cases) {
    state = {};
    state.prevCount = c.prevCount;
    state.prevPoints = c.prev;
    state.phase = 4;
    out = {};
    EXPECT_EQ(TwoAndTwo(), 2);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(state.prevPoints, c.expected);
    // The squared separation is stored per axis, here about 1800 squared in x and 600 squared in
    // y. The choice of pairing after a one-and-two frame compares the two values.
    EXPECT_EQ(state.lastDx2, (A.x - B.x) * (A.x - B.x));
    EXPECT_EQ(state.lastDy2, (A.y - B.y) * (A.y - B.y));
  }
}

TEST_F(TriangulateTest, TwoPointsBehindTheSensorsRepeatThePreviousPair) {
  // Rays of positive left slope and small negative right slope meet at negative x and y.
  const ShadowList left = Spans({{140, 150}, {180, 190}});
  // With tR negative and smaller in size than tL, x = tR * L1 / (tR + tL) is negative, and so is y
  // = tL * x. Both candidates fail in both coordinates, so the planted previous pair must return.
  const ShadowList right = Spans({{480, 490}, {495, 500}});
  state.prevCount = 2;
  state.prevPoints = {10, 20, 30, 40};
  out = {};
  EXPECT_EQ(RunFrame(state, panel, left, right, out), 2);
  EXPECT_EQ(out, (TouchPoints{10, 20, 30, 40}));
}

// Accepting a one-and-two frame at once: after a one-touch frame with the hold used up.
TriangulationState ReadyToAccept() {
  TriangulationState s;
  s.prevCount = 1;
  s.phase = 1;
  // This is the hold limit for a previous count of 1. With a lower value the next one-and-two
  // frame would repeat prevPoints, which stay at their defaults unless the caller sets them.
  s.holdCount = 15;
  return s;
}

TEST(TriangulateOrderTest, TwoPointsWithOnlySomeCoordinatesPositiveAreStillOutput) {
  // One left ray just past the perpendicular, met by a right ray at 45 degrees left of the
  // left sensor (x < 0 < y) and by a right ray past the perpendicular behind the sensors
  // (y < 0 < x).
  const PanelParameters panel;
  const Span left = Around(panel.Nled_L + 460);
  // Index 239 is the middle of 0 to 478, where the mirrored tables meet at 45 degrees. Index 10 in
  // the next span mirrors left index 468, which is past the perpendicular.
  const Span right1 = Around(panel.Nled_R + 239);
  const Span right2 = Around(panel.Nled_R + 10);
  const Point c1 = Meet(left, right1, panel);
  const Point c2 = Meet(left, right2, panel);
  ASSERT_LE(c1.x, 0);
  ASSERT_GT(c1.y, 0);
  ASSERT_GT(c2.x, 0);
  ASSERT_LE(c2.y, 0);
  TriangulationState state = ReadyToAccept();
  state.prevPoints = {700, 800, 0, 0};
  TouchPoints out;
  EXPECT_EQ(RunFrame(state, panel, Spans({left}), Spans({right2, right1}), out), 2);
  // (Their squared distances wrap around, so which comes first is of no interest here.)
  EXPECT_TRUE(out == Points(c1, c2) || out == Points(c2, c1));
}

TEST(TriangulateCornerTest, CandidatesCloserThanTheLimitInACornerMerge) {
  const PanelParameters panel;
  // Touches near the left sensor on one right ray, the second one moved along the ray.
  const Span right = RightToward(300, 300, panel);
  const Span first = LeftToward(300, 300, panel);
  const Point a = Meet(first, right, panel);
  ASSERT_LT(a.x, 500);
  ASSERT_LT(a.y, 500);

  // Find the left pixels on either side of a squared distance of 20000 from a.
  std::int32_t pixel = first.first - 1;
  // Moves outward one pixel at a time until the point is at least 20000 squared units from a,
  // roughly 141 units. Afterwards pixel is the first one outside the limit and pixel + 1 the last
  // one inside, so the two cases below test both sides of the boundary.
  while (SqDist(a.x, a.y, Meet(Around(pixel), right, panel).x,
                Meet(Around(pixel), right, panel).y) < 20000) {
    --pixel;
  }
  struct Case {
    Span second;
    bool merged;
  };
  const Case cases[] = {{Around(pixel + 1), true}, {Around(pixel), false}};
  for (const Case& c : cases) {
    const Point b = Meet(c.second, right, panel);
    // Moving along the ray must not carry b out of the 500 by 500 corner, or the unmerged case
    // could have a cause other than the distance.
    ASSERT_LT(b.x, 500);
    ASSERT_LT(b.y, 500);
    TriangulationState state = ReadyToAccept();
    TouchPoints out;
    const int result = RunFrame(state, panel, Spans({first, c.second}), Spans({right}), out);
    if (c.merged) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(out, (TouchPoints{(a.x + b.x) / 2, (a.y + b.y) / 2, 0, 0}));
    } else {
      EXPECT_EQ(result, 2);
      EXPECT_TRUE(out == Points(a, b) || out == Points(b, a));
    }
    // A corner merge still counts as a one-and-two frame and leaves phase 2, unlike the merge at
    // the bottom edge, which leaves phase 1.
    EXPECT_EQ(state.phase, 2);
  }
}

TEST(TriangulateCornerTest, CandidatesNearTheRightSensorMergeOnOneLeftRay) {
  const PanelParameters panel;
  const Span left = LeftToward(4500, 200, panel);
  const double tL = SpanTangentLeft(left.first, left.second, panel.Nled_L);
  // Both right spans aim at places on the actual left ray, 50 apart in x. That is about 2500
  // squared units, but pixel rounding shifts the points, so the distance is asserted before the
  // run.
  const Span right1 = RightToward(4500, tL * 4500, panel);
  const Span right2 = RightToward(4550, tL * 4550, panel);
  const Point a = Meet(left, right1, panel);
  const Point b = Meet(left, right2, panel);
  ASSERT_GT(std::min(a.x, b.x), panel.L1 - 500);
  ASSERT_LT(std::max(a.y, b.y), 500);
  ASSERT_LT(SqDist(a.x, a.y, b.x, b.y), 20000);
  TriangulationState state = ReadyToAccept();
  TouchPoints out;
  EXPECT_EQ(RunFrame(state, panel, Spans({left}), Spans({right1, right2}), out), 1);
  EXPECT_EQ(out, (TouchPoints{(a.x + b.x) / 2, (a.y + b.y) / 2, 0, 0}));
}

TEST(TriangulateEdgeTest, SingleSpanAtTheBottomEdgeIsOneTouchAcrossTheOtherSide) {
  // Right-edge test (one right span, two left spans) and left-edge test (one left span, two
  // right spans), each just inside and just outside its margin, and with the margin wrapping
  // below 0 where the comparison as unsigned numbers decides.
  const ShadowList twoLeft = Spans({{300, 306}, {400, 406}});
  const ShadowList oneRight = Spans({{200, 206}});
  const ShadowList oneLeft = Spans({{300, 306}});
  const ShadowList twoRight = Spans({{200, 206}, {250, 256}});
  struct Case {
    bool rightEdge;
    std::int32_t edgePixel;  // R_start or L_end
    bool merged;
  };
  // The margin is 40 and is exclusive: a gap of 39 merges and a gap of 40 does not. The right edge
  // is measured from the span's lower pixel 200, the left edge from its upper pixel 306. Compared
  // as signed numbers, -100 and 10 would give the opposite results.
  const Case cases[] = {
      {true, 200 - 39, true},  {true, 200 - 40, false},  {true, -100, true},
      {false, 306 + 39, true}, {false, 306 + 40, false}, {false, 10, false},
  };
  for (const Case& c : cases) {
    PanelParameters panel;
    (c.rightEdge ? panel.R_start : panel.L_end) = c.edgePixel;
    TriangulationState state = ReadyToAccept();
    TouchPoints out;
    const int result = c.rightEdge ? RunFrame(state, panel, twoLeft, oneRight, out)
                                   : RunFrame(state, panel, oneLeft, twoRight, out);
    // When merged, the two spans on the other side count as one shadow from the outer edge of the
    // first to the outer edge of the second, 300 to 406 or 200 to 256, with the gap between them
    // ignored.
    const double wholeOther = c.rightEdge ? SpanTangentLeft(300, 406, panel.Nled_L)
                                          : SpanTangentRight(256, 200, panel.Nled_R);
    const Point merged =
        c.rightEdge ? IntersectRays(SpanTangentRight(206, 200, panel.Nled_R), wholeOther, panel.L1)
                    : IntersectRays(wholeOther, SpanTangentLeft(300, 306, panel.Nled_L), panel.L1);
    if (c.merged) {
      EXPECT_EQ(result, 1) << c.edgePixel;
      EXPECT_EQ(out, (TouchPoints{merged.x, merged.y, 0, 0}));
      EXPECT_EQ(state.phase, 1);
    } else {
      EXPECT_EQ(result, 2) << c.edgePixel;
      EXPECT_EQ(state.phase, 2);
    }
  }
}

TEST(TriangulateFarSpanTest, OneSpanPastTheFarPixelMeetsTheWholeOtherSide) {
  const ShadowList three = Spans({{300, 306}, {400, 406}, {500, 506}});
  struct Case {
    ShadowList left, right;
    // The offsets bring extreme pixels back into the table: 901 - 500 is index 401 and 90 + 300 is
    // index 390. With an offset of 26, pixel 901 would clamp to the last entry.
    std::int32_t nledL, nledR;  // placed so that the rays meet inside the panel
    int expected;               // 1: the far-span point; 0: the previous (empty) result repeated
    Span single;                // the single span as sorted
    Span whole;                 // the other side's whole extent as sorted
  };
  // The limits are strict: a right span must start above 900 and a left span must end below 100,
  // so 900 and 100 themselves fail. On failure three spans give no point, and the fresh state has
  // no earlier touch to repeat.
  const Case cases[] = {
      {three, Spans({{901, 910}}), 45, 500, 1, {910, 901}, {300, 506}},
      {three, Spans({{900, 910}}), 45, 500, 0, {}, {}},
      {three, Spans({{-20, -10}}), 45, 500, 1, {-10, -20}, {300, 506}},  // unsigned: beyond 900
      {Spans({{90, 99}}), three, -300, 300, 1, {90, 99}, {506, 300}},
      {Spans({{90, 100}}), three, -300, 300, 0, {}, {}},
  };
  for (const Case& c : cases) {
    PanelParameters panel;
    panel.Nled_L = c.nledL;
    panel.Nled_R = c.nledR;
    TriangulationState state;
    TouchPoints out;
    EXPECT_EQ(RunFrame(state, panel, c.left, c.right, out), c.expected);
    if (c.expected == 1) {
      const bool rightSingle = CountShadowSpans(c.right) == 1;
      const Point p = rightSingle ? Meet(c.whole, c.single, panel) : Meet(c.single, c.whole, panel);
      // A point with neither coordinate positive would be replaced by the previous result, so the
      // geometry is checked before the output is compared.
      ASSERT_GT(p.x, 0);
      ASSERT_GT(p.y, 0);
      EXPECT_EQ(out, (TouchPoints{p.x, p.y, 0, 0}));
      EXPECT_EQ(state.phase, 1);
    }
  }
}

TEST(TwoTouchPairingTest, ChoosesThePairingOfTheRealTouches) {
  const PanelParameters panel;  // L1 4800, H1 2850
  // The first two points belong to the cross pairing and the last two to the parallel pairing. All
  // four lie well inside the panel, so the state alone decides when this set is used.
  const TwoTouchPairings inside{{1000, 1000}, {3000, 1500}, {2000, 800}, {2500, 2000}};
  struct Case {
    const char* name;
    TriangulationState state;
    TwoTouchPairings q;
    bool parallel;
  };
  TriangulationState afterOneRay;
  afterOneRay.phase = 2;
  afterOneRay.prevCount = 2;
  TriangulationState vertical = afterOneRay;
  vertical.lastDx2 = 100;
  vertical.lastDy2 = 90000;
  TriangulationState horizontal = vertical;
  horizontal.lastDx2 = 90000;
  TriangulationState seenPreferParallel = afterOneRay;
  seenPreferParallel.twoByTwoSeen = 1;
  seenPreferParallel.lastDx2 = 90000;  // ignored once a two-and-two frame has been seen
  TriangulationState single;
  single.phase = 1;
  single.prevCount = 1;
  single.prevPoints = {1000, 1000, 0, 0};
  TriangulationState none;
  TriangulationState pair;
  pair.phase = 4;
  pair.prevCount = 2;
  pair.prevPoints = {1000, 1000, 3000, 1500};
  TriangulationState pairNearGhosts = pair;
  // Each of these lies 10 units from a parallel point, (2000, 800) and (2500, 2000), so following
  // the previous pair must now lead to the parallel pairing.
  pairNearGhosts.prevPoints = {2000, 810, 2500, 1990};

  // The margins are fifths of the panel. H1 / 5 is 570, so cross points at 569 and 1 are near the
  // sensor line, while 570 is not. L1 / 5 is 960, so 959 is near the left edge and 3841, above
  // 4800 - 960, near the right. The 569 row also has parallel points near the left edge, which
  // shows that the sensor line is checked first.
  const Case cases[] = {
      {"points 10 apart in x, 300 in y: parallel first", vertical, inside, true},
      {"points apart in x: cross first", horizontal, inside, false},
      {"parallel preferred but a point at y = H1",
       seenPreferParallel,
       {{1000, 1000}, {3000, 1500}, {2000, 2850}, {2500, 2000}},
       false},
      {"parallel preferred, both inside", seenPreferParallel, inside, true},
      {"parallel point below the sensors",
       single,
       {{1000, 1000}, {3000, 1500}, {2000, -1}, {2500, 2000}},
       false},
      {"parallel point beyond H1",
       pair,
       {{1000, 1000}, {3000, 1500}, {2000, 800}, {2500, 2851}},
       false},
      {"cross points near the sensor line",
       none,
       {{1000, 569}, {3000, 1}, {100, 2000}, {200, 2000}},
       false},
      {"cross point at H1 / 5", none, {{1000, 570}, {3000, 1}, {100, 2000}, {200, 2000}}, true},
      {"parallel points near the left edge",
       none,
       {{1000, 1000}, {3000, 1500}, {959, 800}, {1, 2000}},
       true},
      {"parallel points near the right edge",
       none,
       {{1000, 1000}, {3000, 1500}, {3841, 800}, {4799, 2000}},
       true},
      {"a cross point nearest the previous touch", single, inside, false},
      {"a parallel point nearest the previous touch",
       single,
       {{1500, 1500}, {3000, 1500}, {1010, 1000}, {2500, 2000}},
       true},
      {"cross pairing follows the previous pair", pair, inside, false},
      {"parallel pairing follows the previous pair", pairNearGhosts, inside, true},
  };
  for (const Case& c : cases) {
    // The choice writes to the state, so each case works on a copy and the shared starting states
    // stay as they were set up.
    TriangulationState state = c.state;
    EXPECT_EQ(ChooseParallelPairing(state, panel, c.q), c.parallel) << c.name;
    EXPECT_EQ(state.phase, 4) << c.name;
    EXPECT_EQ(state.twoByTwoSeen, 1) << c.name;
  }
}

TEST(TriangulateOnceTest, SinglePointInTenthsOrNothing) {
  struct Case {
    const char* name;
    std::int32_t L1, nledL, nledR;
    ShadowList left, right;
    int result;
    // The result and the output are separate: a point behind the sensors still returns 1 but
    // leaves the output untouched, so a return of 1 does not prove that coordinates were written.
    Span meetLeft, meetRight;  // spans whose rays give the point; none when untouched
  };
  const Span none{};
  const Case cases[] = {
      {"one span each side",
       4800,
       45,
       26,
       Spans({{306, 300}}),
       Spans({{200, 206}}),
       1,
       {300, 306},
       {206, 200}},
      {"far right span",
       4800,
       45,
       500,
       Spans({{300, 306}, {600, 606}}),
       Spans({{901, 910}}),
       1,
       {300, 606},
       {910, 901}},
      {"far left span",
       4800,
       -300,
       300,
       Spans({{90, 99}}),
       Spans({{300, 306}, {600, 606}}),
       1,
       {90, 99},
       {606, 300}},
      {"far right span of negative pixels",
       4800,
       45,
       500,
       Spans({{300, 306}, {600, 606}}),
       Spans({{-20, -10}}),
       1,
       {300, 606},
       {-10, -20}},
      {"two and two", 4800, 45, 26, Spans({{300, 306}, {600, 606}}),
       Spans({{300, 306}, {600, 606}}), 0, none, none},
      {"no spans", 4800, 45, 26, ShadowList{}, ShadowList{}, 0, none, none},
      {"point behind the sensors", 4800, 45, 26, Spans({{140, 150}}), Spans({{480, 490}}), 1, none,
       none},
  };
  for (const Case& c : cases) {
    PanelParameters panel;
    panel.L1 = c.L1;
    panel.Nled_L = c.nledL;
    panel.Nled_R = c.nledR;
    ShadowList left = c.left;
    ShadowList right = c.right;
    std::int32_t out[2] = {-1, -1};
    EXPECT_EQ(TriangulateOnce(panel, left, right, out), c.result) << c.name;
    if (c.meetLeft == none) {
      EXPECT_EQ(out[0], -1) << c.name;
      EXPECT_EQ(out[1], -1) << c.name;
    } else {
      const Point p = Meet(c.meetLeft, c.meetRight, panel);
      ASSERT_GT(p.x, 0) << c.name;
      ASSERT_GT(p.y, 0) << c.name;
      // The output is in tenths of the panel unit, by integer division of the already truncated
      // coordinate.
      EXPECT_EQ(out[0], p.x / 10) << c.name;
      EXPECT_EQ(out[1], p.y / 10) << c.name;
    }
  }
}

TEST(TriangulateOnceTest, PointAt4567And1234GivesTenths456And123) {
  PanelParameters panel;
  panel.L1 = 4799;
  ShadowList left = Spans({{113, 189}});
  ShadowList right = Spans({{107, 114}});
  // Meet gets the spans in sorted order, low pixel first on the left and high pixel first on the
  // right. The digits 7 and 4 show that tenths are cut off, not rounded: 4567 gives 456, not 457.
  ASSERT_EQ(Meet({113, 189}, {114, 107}, panel), (Point{4567, 1234}));
  std::int32_t out[2] = {};
  EXPECT_EQ(TriangulateOnce(panel, left, right, out), 1);
  EXPECT_EQ(out[0], 456);
  EXPECT_EQ(out[1], 123);
  // The lists are sorted in place.
  EXPECT_EQ(right, Spans({{114, 107}}));
  // Whole spans are reordered too, not just the two ends within a span. The result of this call is
  // ignored because the order of the list is all that is checked.
  ShadowList two = Spans({{600, 606}, {300, 306}});
  TriangulateOnce(panel, two, right, out);
  EXPECT_EQ(two, Spans({{300, 306}, {600, 606}}));
}

}  // namespace
}  // namespace quorix
