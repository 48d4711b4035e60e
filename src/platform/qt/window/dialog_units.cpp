/*
 * Converts the edges and takes the size between them, so adjoining controls still meet after
 * truncation: x 7 with width 45 runs from 10 to 78 and is 68 wide, not 67.
 */
#include "platform/qt/window/dialog_units.h"

namespace quorix {
namespace {

int Horizontal(int units) {
  return units * 3 / 2;
}
int Vertical(int units) {
  return units * 13 / 8;
}

}  // namespace

QRect DialogUnitsToPixels(int x, int y, int width, int height) {
  const int left = Horizontal(x);
  const int top = Vertical(y);
  return QRect(left, top, Horizontal(x + width) - left, Vertical(y + height) - top);
}

}  // namespace quorix
