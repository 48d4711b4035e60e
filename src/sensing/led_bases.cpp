#include "sensing/led_bases.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "base/int32_math.h"
#include "sensing/lens_table.h"

namespace quorix {
namespace {

// The shallow ends of the tables, where the top corners are seen.
constexpr int LEFT_SEARCH_LAST = 99;
constexpr int RIGHT_SEARCH_FIRST = 380;

}  // namespace

void ComputeLedBases(PanelParameters& panel) {
  const std::int32_t sum = WrapAdd(panel.L1, panel.Lprime);
  const double height = static_cast<double>(static_cast<std::uint32_t>(panel.Hprime));
  // A zero sum gives no usable slope: every distance compares false, so the start values stay.
  const double s =
      sum == 0 ? std::numeric_limits<double>::quiet_NaN() : height / static_cast<double>(sum);

  std::int32_t baseLeft = 0;
  double bestLeft = std::fabs(TAN_TABLE_LEFT[0] - s);
  for (int i = 1; i <= LEFT_SEARCH_LAST; ++i) {
    const double distance = std::fabs(TAN_TABLE_LEFT[static_cast<std::size_t>(i)] - s);
    if (distance < bestLeft) {
      bestLeft = distance;
      baseLeft = i;
    }
  }

  // Index 479 lies past the table and looks up its last entry.
  std::int32_t baseRight = LENS_TABLE_SIZE;
  double bestRight = std::fabs(TAN_TABLE_RIGHT[LENS_TABLE_SIZE - 1] - s);
  for (int i = RIGHT_SEARCH_FIRST; i < LENS_TABLE_SIZE; ++i) {
    const double distance = std::fabs(TAN_TABLE_RIGHT[static_cast<std::size_t>(i)] - s);
    if (distance < bestRight) {
      bestRight = distance;
      baseRight = i;
    }
  }

  panel.ledBase_L = baseLeft;
  panel.ledBase_R = baseRight;
  panel.Nled_L = WrapSub(panel.refPixel_L, baseLeft);
  panel.Nled_R = WrapSub(panel.refPixel_R, baseRight);
}

}  // namespace quorix
