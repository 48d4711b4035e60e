/*
 * Checks the tangent tables behind the sensors' ray angles, first as raw numbers and then as
 * angles. The raw checks cover listed rows, rising order, decimals and reciprocal pairs. The
 * smoothness check turns entries into degrees and looks at the differences between neighbours,
 * which exposes a bad entry that still keeps the order. The right table is compared only with the
 * left one, so it relies on the other checks for its values.
 */
#include "sensing/lens_table.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include <gtest/gtest.h>

namespace quorix {
namespace {

constexpr double PI = 3.1415926535;

// Ray angle in degrees; the negative slopes at the low end of the table lie below 0 degrees,
// those past the perpendicular above 90.
double AngleDegrees(std::size_t i) {
  const double v = TAN_TABLE_LEFT[i];
  double a = std::atan(v);
  // atan returns only -90 to 90 degrees, so negative slopes past the pole need half a turn added:
  // entry 478, -15.23126, gives -86.244 and becomes 93.756. Entries 0 to 24 are negative too but
  // really lie below 0, hence the index test.
  if (v <= 0 && i > 25) {
    a += PI;
  }
  return a * 180.0 / PI;
}

// Reads entry i + 1, so i may be at most 477.
double Step(std::size_t i) {
  return AngleDegrees(i + 1) - AngleDegrees(i);
}

double Round5(double v) {
  return std::round(v * 1e5) / 1e5;
}

TEST(LensTableTest, PassesThroughTheLensDesignRows) {
  const std::pair<std::size_t, double> rows[] = {
      {0, -0.06834},      {12, -0.0359},     {24, -0.00279},    {25, 6.98056e-06}, {26, 0.00281},
      {48, 0.06648},      {72, 0.14157},     {96, 0.22458},     {120, 0.31761},    {144, 0.42275},
      {168, 0.5421},      {192, 0.67776},    {216, 0.83182},    {239, 0.99868},    {240, 1.00132},
      {264, 1.21211},     {288, 1.48864},    {312, 1.86284},    {336, 2.39178},    {360, 3.18974},
      {384, 4.52615},     {408, 7.23065},    {432, 15.74982},   {450, 88.77557},   {453, 355.74234},
      {454, 143254.8839}, {455, -358.36554}, {456, -179.16617}, {458, -89.72992},  {466, -30.14869},
      {476, -16.59007},   {477, -15.88126},  {478, -15.23126},  {1, -0.06565},
  };
  for (const auto& [index, entry] : rows) {
    EXPECT_EQ(TAN_TABLE_LEFT[index], entry) << "index " << index;
  }
}

TEST(LensTableTest, RisesExceptAcrossThePoleAndChangesSignAfter24) {
  for (std::size_t i = 0; i + 1 < TAN_TABLE_LEFT.size(); ++i) {
    // The tangent jumps from large positive to large negative as the ray passes 90 degrees, the
    // one place where the order breaks.
    if (i == 454) {
      EXPECT_GT(TAN_TABLE_LEFT[454], 1e5);
      EXPECT_LT(TAN_TABLE_LEFT[455], -300.0);
    } else {
      EXPECT_LT(TAN_TABLE_LEFT[i], TAN_TABLE_LEFT[i + 1]) << "index " << i;
    }
  }
  EXPECT_LT(TAN_TABLE_LEFT[24], 0.0);
  EXPECT_GT(TAN_TABLE_LEFT[25], 0.0);
  EXPECT_LT(TAN_TABLE_LEFT[239], 1.0);
  EXPECT_GT(TAN_TABLE_LEFT[240], 1.0);
}

TEST(LensTableTest, EntriesCarryFiveDecimalsAndMirrorAsReciprocals) {
  for (std::size_t i = 0; i < TAN_TABLE_LEFT.size(); ++i) {
    if (i != 25) {
      EXPECT_EQ(Round5(TAN_TABLE_LEFT[i]), TAN_TABLE_LEFT[i]) << "index " << i;
    }
  }
  // Starts at 1 because entry 0 would pair with 479, past the end.
  for (std::size_t i = 1; i < TAN_TABLE_LEFT.size(); ++i) {
    double small = TAN_TABLE_LEFT[i];
    double large = TAN_TABLE_LEFT[479 - i];
    // Only the reciprocal of the larger value is precise enough: 1 / -358.36554 rounds to
    // -0.00279, but 1 / -0.00279 gives about -358.423.
    if (std::abs(small) > std::abs(large)) {
      std::swap(small, large);
    }
    if (i == 25 || i == 454) {
      // The one entry with more digits than five decimals would keep.
      EXPECT_NEAR(1.0 / large, small, 1e-11) << "index " << i;
      continue;
    }
    EXPECT_EQ(Round5(1.0 / large), small) << "index " << i;
    if (std::abs(large) < 1.2) {
      EXPECT_EQ(Round5(1.0 / small), large) << "index " << i;
    }
  }
}

TEST(LensTableTest, RayAngleGrowsSmoothlyWithTheDesignedSteps) {
  // Symmetric about 45 degrees.
  for (std::size_t i = 1; i < TAN_TABLE_LEFT.size(); ++i) {
    EXPECT_NEAR(AngleDegrees(i) + AngleDegrees(479 - i), 90.0, 0.001) << "index " << i;
  }
  EXPECT_NEAR(AngleDegrees(0), -3.910, 0.001);
  EXPECT_NEAR(AngleDegrees(478), 93.756, 0.001);

  EXPECT_NEAR(Step(0), 0.153, 0.002);
  EXPECT_NEAR(Step(477), 0.153, 0.002);
  EXPECT_NEAR(Step(238), 0.221, 0.003);
  EXPECT_NEAR(Step(240), 0.221, 0.003);
  EXPECT_NEAR(Step(239), 0.076, 0.001);
  EXPECT_NEAR(Step(185), 0.237, 0.002);
  EXPECT_NEAR(Step(294), 0.237, 0.002);

  std::size_t widest = 0;
  for (std::size_t i = 0; i < 239; ++i) {
    if (Step(i) > Step(widest)) {
      widest = i;
    }
  }
  EXPECT_NEAR(static_cast<double>(widest), 185.0, 15.0);
  EXPECT_NEAR(Step(widest), 0.237, 0.003);

  for (std::size_t i = 0; i + 1 < TAN_TABLE_LEFT.size(); ++i) {
    // Entries 239 and 240 straddle 45 degrees only 0.076 apart, below the 0.15 floor.
    if (i == 239) {
      continue;
    }
    EXPECT_GT(Step(i), 0.15) << "index " << i;
    EXPECT_LT(Step(i), 0.24) << "index " << i;
    if (i != 238 && i != 240 && i + 2 < TAN_TABLE_LEFT.size()) {
      EXPECT_NEAR(Step(i + 1), Step(i), 0.004) << "index " << i;
    }
  }
}

TEST(LensTableTest, RightTableIsTheLeftReversed) {
  for (std::size_t i = 0; i < TAN_TABLE_RIGHT.size(); ++i) {
    EXPECT_EQ(TAN_TABLE_RIGHT[i], TAN_TABLE_LEFT[478 - i]) << "index " << i;
  }
}

}  // namespace
}  // namespace quorix
