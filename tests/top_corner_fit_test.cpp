#include "sensing/top_corner_fit.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quorix {
namespace {

struct FitCase {
  const char* name;
  std::int32_t nledL, nledR;
  std::int32_t refPixelL, refPixelR;
  NearCornerShadow leftTop, rightTop;
  bool fits;
};

// What the LED setup measured on the virtual panel (seed 1) with the file of the straight
// mounting, L=4800, L'=-295, H=2850, H'=285: bases 47 and 431.
const FitCase FIT_CASES[] = {
    {"straight", 52, 37, 99, 468, {true, 259, 315}, {true, 252, 308}, true},
    // A file of another slope moves both offsets alike: the corners are still mirror images.
    {"straight, the file two entries steeper",
     50,
     39,
     99,
     468,
     {true, 259, 315},
     {true, 252, 308},
     true},
    {"rotated half a degree", 53, 38, 100, 469, {true, 247, 303}, {true, 240, 295}, false},
    {"rotated one degree", 54, 39, 101, 470, {true, 234, 289}, {true, 229, 283}, false},
    {"shifted 60 units sideways", 51, 36, 98, 467, {true, 240, 289}, {true, 221, 283}, false},
    {"the left top corner unseen by the left sensor", 52, 37, 99, 468, {}, {true, 252, 308}, false},
    {"the right top corner unseen by the right sensor",
     52,
     37,
     99,
     468,
     {true, 259, 315},
     {},
     false},
    // The left sensor's shadow lies at the shallow end of its table: its ray does not meet the
    // right sensor's below the sensors' line.
    {"rays that do not meet", 52, 37, 99, 468, {true, 30, 40}, {true, 252, 308}, false},
};

TEST(TopCornerFitTest, CornersFitWhenTheyAreMirrorImages) {
  for (const FitCase& c : FIT_CASES) {
    SCOPED_TRACE(c.name);
    PanelParameters panel;
    panel.L1 = 4800;
    panel.Nled_L = c.nledL;
    panel.Nled_R = c.nledR;
    panel.refPixel_L = c.refPixelL;
    panel.refPixel_R = c.refPixelR;
    EXPECT_EQ(TopCornersFitGeometry(panel, c.leftTop, c.rightTop), c.fits)
        << "misfit " << TopCornerMisfit(panel, c.leftTop, c.rightTop);
  }
}

TEST(TopCornerFitTest, NearShadowSpansAllSpansOfTheSortedList) {
  const ShadowList list{320, 300, 280, 260, 0};
  EXPECT_EQ(NearShadowOf(list, 0), NearCornerShadow{});
  EXPECT_EQ(NearShadowOf(list, 1), (NearCornerShadow{true, 300, 320}));
  EXPECT_EQ(NearShadowOf(list, 2), (NearCornerShadow{true, 260, 320}));
}

}  // namespace
}  // namespace quorix
