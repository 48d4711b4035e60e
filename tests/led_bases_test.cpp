/*
 * Runs ComputeLedBases on chosen panel geometries and checks the results it writes back into the
 * same PanelParameters. The slope Hprime / (L1 + Lprime) selects one LED base for each side, and
 * each offset Nled is the reference pixel minus that base. The cases cover ordinary slopes, slopes
 * outside the tables, zero width and 32-bit wrap.
 */
#include "sensing/led_bases.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quorix {
namespace {

// Geometry and reference pixels go in; the last four columns are expected. In the first case the
// offsets are 85 - 36 = 49 and 470 - 442 = 28.
struct LedBaseCase {
  const char* name;
  std::int32_t L1, Lprime, Hprime;
  std::int32_t refPixelL, refPixelR;
  std::int32_t ledBaseL, ledBaseR, nledL, nledR;
};

// 160 / 4900 = 0.0326530612; 285 / 4505 = 0.0632630411; 500 / 98 = 5.1020408163.
const LedBaseCase LED_BASE_CASES[] = {
    {"initial geometry", 4800, 100, 160, 85, 470, 36, 442, 49, 28},
    {"the virtual panel's geometry", 4800, -295, 285, 99, 468, 47, 431, 52, 37},
    // Slopes beyond the windows stop at their steep ends.
    {"steep geometry", 90, 8, 500, 150, 510, 99, 380, 51, 130},
    {"negative Hprime is a large unsigned number", 4800, 100, -5, 0, 0, 99, 380, -99, -380},
    {"zero width", 4800, -4800, 160, 100, 500, 0, 479, 100, 21},
    {"zero width and zero Hprime", 0, 0, 0, 0, 0, 0, 479, 0, -479},
    // s = 10 / -1 = -10 lies below every entry of the windows: entry 0 of the left table, which
    // index 479 of the right one also looks up; the tie keeps 479.
    {"below the windows", -1, 0, 10, 0, 0, 0, 479, 0, -479},
    // 2147483647 + 2147483646 wraps to -3, so s = 90 / -3 = -30.
    {"width sum wraps", 2147483647, 2147483646, 90, 0, 0, 0, 479, 0, -479},
};

TEST(LedBasesTest, BasesAndOffsetsFromGeometry) {
  for (const LedBaseCase& c : LED_BASE_CASES) {
    SCOPED_TRACE(c.name);
    // A new panel for each case, because the call overwrites fields of its argument.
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

// INT32_MIN - 36 wraps to INT32_MAX - 35, and INT32_MIN + 5 - 442 to INT32_MAX - 436. Signed
// overflow is undefined in C++, so the subtraction must be done unsigned.
TEST(LedBasesTest, OffsetWrapsIn32Bits) {
  PanelParameters panel;  // initial geometry: bases 36 and 442
  panel.refPixel_L = INT32_MIN;
  panel.refPixel_R = INT32_MIN + 5;
  ComputeLedBases(panel);
  EXPECT_EQ(panel.Nled_L, INT32_MAX - 35);
  EXPECT_EQ(panel.Nled_R, INT32_MAX - 436);
}

TEST(LedBasesTest, GeometryAndOtherFieldsAreKept) {
  PanelParameters panel;
  ComputeLedBases(panel);
  // An untouched default panel gives the expected values; the bases and offsets are left out
  // because the call writes them.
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
