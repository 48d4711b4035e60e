#include "sensing/led_bases.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quorix {
namespace {

struct LedBaseCase {
  const char* name;
  std::int32_t L1, Lprime, Hprime;
  std::int32_t refPixelL, refPixelR;
  std::int32_t ledBaseL, ledBaseR, nledL, nledR;
};

// 160 / 4900 = 0.0326530612 and 500 / 98 = 5.1020408163.
const LedBaseCase LED_BASE_CASES[] = {
    {"initial geometry", 4800, 100, 160, 0, 0, 380, 99, -380, -99},
    {"steep geometry", 90, 8, 500, 510, 150, 391, 87, 119, 63},
    {"negative Hprime is a large unsigned number", 4800, 100, -5, 0, 0, 454, 24, -454, -24},
    {"zero width", 4800, -4800, 160, 500, 100, 479, 0, 21, 100},
    {"zero width and zero Hprime", 0, 0, 0, 0, 0, 479, 0, -479, 0},
    // s = 10 / -1 = -10 lies nearest to the last entry (-15.23126), which index 479 already
    // looks up: the tie keeps 479.
    {"nearest to the last entry", -1, 0, 10, 0, 0, 479, 0, -479, 0},
    // 2147483647 + 2147483646 wraps to -3, so s = 90 / -3 = -30: near entry 466 of the left
    // table (-30.14869), which is entry 12 of the right one.
    {"width sum wraps", 2147483647, 2147483646, 90, 0, 0, 466, 12, -466, -12},
};

TEST(LedBasesTest, BasesAndOffsetsFromGeometry) {
  for (const LedBaseCase& c : LED_BASE_CASES) {
    SCOPED_TRACE(c.name);
    PanelParameters panel;
    panel.L1 = c.L1;
    panel.Lprime = c.Lprime;
    panel.Hprime = c.Hprime;
    panel.refPixel_L = c.refPixelL;
    panel.refPixel_R = c.refPixelR;
    ComputeLedBases(panel);
    EXPECT_EQ(panel.ledBase_L, c.ledBaseL);
    EXPECT_EQ(panel.ledBase_R, c.ledBaseR);
    EXPECT_EQ(panel.Nled_L, c.nledL);
    EXPECT_EQ(panel.Nled_R, c.nledR);
  }
}

TEST(LedBasesTest, OffsetWrapsIn32Bits) {
  PanelParameters panel;  // initial geometry: bases 380 and 99
  panel.refPixel_L = INT32_MIN;
  panel.refPixel_R = INT32_MIN + 5;
  ComputeLedBases(panel);
  EXPECT_EQ(panel.Nled_L, INT32_MAX - 379);
  EXPECT_EQ(panel.Nled_R, INT32_MAX - 93);
}

TEST(LedBasesTest, GeometryAndOtherFieldsAreKept) {
  PanelParameters panel;
  ComputeLedBases(panel);
  const PanelParameters initial;
  EXPECT_EQ(panel.L1, initial.L1);
  EXPECT_EQ(panel.Lprime, initial.Lprime);
  EXPECT_EQ(panel.H1, initial.H1);
  EXPECT_EQ(panel.Hprime, initial.Hprime);
  EXPECT_EQ(panel.refPixel_L, initial.refPixel_L);
  EXPECT_EQ(panel.refPixel_R, initial.refPixel_R);
  EXPECT_EQ(panel.L_start, initial.L_start);
  EXPECT_EQ(panel.R_end, initial.R_end);
}

}  // namespace
}  // namespace quorix
