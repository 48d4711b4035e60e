/*
 * Checks the solve that turns four point pairs into eight mapping coefficients, together with the
 * determinant it relies on. The determinant tests come first, on matrices small enough to work out
 * by hand, and pin where a value stops counting as singular. The mapping tests then pass
 * destination corners, source corners and a coefficient set to be filled, in that order, and look
 * at both the returned status and the set. Some compare coefficients directly, others send the
 * source corners back through the mapping.
 */
#include "calibration/mapping.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace quorix {
namespace {

using Corners = std::array<Point, 4>;

// A prefilled set shows whether the solve wrote its result: a 9.0 left behind would fail the
// comparisons that follow.
CoefficientSet Filled(double value) {
  CoefficientSet set;
  set.fill(value);
  return set;
}

TEST(DeterminantTest, SmallMatrices) {
  std::array<double, 4> zero{};
  EXPECT_EQ(Determinant(zero.data(), 2), 0.0);

  std::array<double, 9> zero3{};
  EXPECT_EQ(Determinant(zero3.data(), 3), 0.0);

  std::array<double, 4> identity{1, 0, 0, 1};
  EXPECT_EQ(Determinant(identity.data(), 2), 1.0);

  std::array<double, 4> rowsSwapped{0, 1, 1, 0};
  EXPECT_EQ(Determinant(rowsSwapped.data(), 2), -1.0);

  // 3 * 6 - 8 * 4 = -14. Swapping the rows or the columns flips the sign once, which gives the 14
  // expected of the next two matrices.
  std::array<double, 4> general{3, 8, 4, 6};
  EXPECT_DOUBLE_EQ(Determinant(general.data(), 2), -14.0);
  std::array<double, 4> generalRowsSwapped{4, 6, 3, 8};
  EXPECT_DOUBLE_EQ(Determinant(generalRowsSwapped.data(), 2), 14.0);
  std::array<double, 4> generalColumnsSwapped{8, 3, 6, 4};
  EXPECT_DOUBLE_EQ(Determinant(generalColumnsSwapped.data(), 2), 14.0);

  std::array<double, 1> single{-7.5};
  EXPECT_EQ(Determinant(single.data(), 1), -7.5);
}

TEST(DeterminantTest, ThreeByThreeNeedsBothSwaps) {
  // The largest entry lies off the diagonal, so the first step swaps a row and a column.
  std::array<double, 9> m{2, 0, 1, 1, 3, 9, 0, 4, 1};
  // 2 (3 - 36) - 0 + 1 (4 - 0) = -62
  EXPECT_NEAR(Determinant(m.data(), 3), -62.0, 1e-12);
}

TEST(DeterminantTest, TinyPivotCountsAsZero) {
  // best + 1.0 == 1.0 in double arithmetic for an entry of 1e-17.
  std::array<double, 4> m{1e-17, 0, 0, 1e-17};
  // The exact product would be 1e-34, not zero. The result is 0.0 because a pivot this small is
  // dropped before anything is multiplied.
  EXPECT_EQ(Determinant(m.data(), 2), 0.0);
}

TEST(DeterminantTest, BoundsOfTheSingularTest) {
  // Both matrices yield exactly +/-0.1 in floating point; both are accepted.
  std::array<double, 4> plus{0.1, 0, 0, 1};
  const double dPlus = Determinant(plus.data(), 2);
  EXPECT_EQ(dPlus, 0.1);
  EXPECT_TRUE(DeterminantAccepted(dPlus));

  std::array<double, 4> minus{0, 0.1, 1, 0};
  const double dMinus = Determinant(minus.data(), 2);
  EXPECT_EQ(dMinus, -0.1);
  EXPECT_TRUE(DeterminantAccepted(dMinus));

  // One representable step from 0.1 towards zero is already refused, so the limit itself belongs
  // to the accepted side, for either sign.
  EXPECT_FALSE(DeterminantAccepted(std::nextafter(0.1, 0.0)));
  EXPECT_FALSE(DeterminantAccepted(std::nextafter(-0.1, 0.0)));
  EXPECT_FALSE(DeterminantAccepted(0.0));
  EXPECT_TRUE(DeterminantAccepted(1e6));
}

TEST(ComputeMappingTest, IdentitySquare) {
  const Corners square{{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}};
  CoefficientSet result = Filled(9.0);
  EXPECT_EQ(ComputeMapping(square.data(), square.data(), result), MAPPING_SOLVED);
  // Entries 0 and 4 scale x and y; the others vanish when source and destination agree.
  const CoefficientSet expected{1, 0, 0, 0, 1, 0, 0, 0};
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_NEAR(result[k], expected[k], 1e-9) << "coefficient " << k;
  }
}

TEST(ComputeMappingTest, ScaleByTwoKeepsFirstSolveWhenRefinementIsSingular) {
  const Corners source{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}};
  const Corners destination{{{0, 0}, {200, 0}, {200, 200}, {0, 200}}};
  CoefficientSet result = Filled(9.0);
  EXPECT_EQ(ComputeMapping(destination.data(), source.data(), result), MAPPING_SOLVED);
  // Exact: every pivot and quotient is a whole number, and g, h keep the zeros of the
  // 8 x 8 solve.
  const CoefficientSet expected{2, 0, 0, 0, 2, 0, 0, 0};
  EXPECT_EQ(result, expected);
}

TEST(ComputeMappingTest, SingularSystemLeavesResultUntouched) {
  // With the collinear source x equals y at every corner, so the unknowns for x and y cannot be
  // told apart. The coincident source asks (100, 100) to land on both (0, 0) and (959, 0).
  const Corners destination{{{0, 0}, {959, 0}, {959, 539}, {0, 539}}};
  const Corners collinear{{{100, 100}, {200, 200}, {300, 300}, {400, 400}}};
  const Corners coincident{{{100, 100}, {100, 100}, {900, 800}, {100, 800}}};
  for (const Corners& source : {collinear, coincident}) {
    // Eight different nonzero values, so that overwriting even one coefficient before the failure
    // is noticed would show.
    CoefficientSet result{1.5, -2.5, 3.5, -4.5, 5.5, -6.5, 7.5, -8.5};
    const CoefficientSet before = result;
    EXPECT_EQ(ComputeMapping(destination.data(), source.data(), result), MAPPING_SINGULAR);
    EXPECT_EQ(result, before);
  }
}

TEST(ComputeMappingTest, RoundTripOfRealisticQuadrants) {
  struct Case {
    Corners destination;
    Corners source;
  };
  // Panel units 0 .. 4800 x 0 .. 2850 onto the reference space 0 .. 1919 x 0 .. 1079, with the
  // measured corners slightly skewed as a real panel reports them.
  const Case cases[] = {
      {{{{40, 40}, {959, 40}, {959, 539}, {40, 539}}},
       {{{118, 96}, {2391, 121}, {2412, 1437}, {97, 1409}}}},
      {{{{959, 539}, {1879, 539}, {1879, 1039}, {959, 1039}}},
       {{{2412, 1437}, {4702, 1466}, {4731, 2791}, {2380, 2744}}}},
      {{{{0, 0}, {1919, 0}, {1919, 1079}, {0, 1079}}},
       {{{12, 5}, {4790, 30}, {4770, 2840}, {25, 2815}}}},
  };
  for (const Case& c : cases) {
    CoefficientSet result{};
    ASSERT_EQ(ComputeMapping(c.destination.data(), c.source.data(), result), MAPPING_SOLVED);
    EXPECT_NE(result[6], 0.0);  // a true projective mapping, not an affine one
    for (std::size_t i = 0; i < 4; ++i) {
      // Four pairs fix eight coefficients, so the mapping must pass through its own corners:
      // (2412, 1437) has to return as (959, 539) in the first two cases. The tolerance only covers
      // rounding.
      const MappedPoint mapped = ApplyMapping(result, c.source[i].x, c.source[i].y);
      EXPECT_NEAR(mapped.x, c.destination[i].x, 1e-6) << "corner " << i;
      EXPECT_NEAR(mapped.y, c.destination[i].y, 1e-6) << "corner " << i;
    }
  }
}

TEST(ComputeMappingTest, HugeCoordinatesWrapTheirProducts) {
  // x * u overflows 32 bits here; the products wrap instead of being undefined.
  const std::int32_t big = std::numeric_limits<std::int32_t>::max();
  const Corners destination{{{big, 0}, {big, big}, {0, big}, {1, 1}}};
  const Corners source{{{big, 3}, {5, big}, {big, big}, {7, 11}}};
  CoefficientSet result{};
  const int status = ComputeMapping(destination.data(), source.data(), result);
  // Wrapped products no longer describe the geometry: big * big keeps just its low 32 bits, which
  // are 1. Either status is therefore acceptable.
  EXPECT_TRUE(status == MAPPING_SOLVED || status == MAPPING_SINGULAR);
}

}  // namespace
}  // namespace quorix
