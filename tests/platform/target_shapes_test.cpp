#include "platform/qt/displays/target_shapes.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

namespace quorix {
namespace {

TEST(CircleOutlineTest, ClosedSymmetricChainOnTheCircle) {
  for (int r : {1, 7, 15, 40}) {
    const QPolygon ring = CircleOutline(r);
    ASSERT_FALSE(ring.isEmpty());
    EXPECT_EQ(ring.first(), QPoint(r, 0)) << r;
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < ring.size(); ++i) {
      const QPoint p = ring[i];
      EXPECT_LT(std::abs(std::hypot(p.x(), p.y()) - r), 0.75) << r << ": " << p.x() << "," << p.y();
      EXPECT_TRUE(seen.insert({p.x(), p.y()}).second) << "twice: " << p.x() << "," << p.y();
      // Neighbours touch, so a dotted pattern runs round the circle in order.
      const QPoint next = ring[(i + 1) % ring.size()];
      EXPECT_LE(std::max(std::abs(next.x() - p.x()), std::abs(next.y() - p.y())), 1) << r;
    }
    for (const auto& [x, y] : seen) {
      EXPECT_TRUE(seen.count({-x, y}) && seen.count({x, -y}) && seen.count({y, x})) << r;
    }
    EXPECT_TRUE(seen.count({0, -r}) && seen.count({-r, 0}) && seen.count({0, r})) << r;
    // Counterclockwise on the screen: from (r, 0) up towards (0, -r).
    EXPECT_LT(ring[1].y(), 0) << r;
  }
}

TEST(DoneMarkerTest, DiscWithBlackOutlineInsideItsSquare) {
  const QColor fill(255, 255, 255);
  const QImage disc = DoneMarker(30, fill);
  ASSERT_EQ(disc.size(), QSize(30, 30));
  EXPECT_EQ(disc.pixel(15, 15), fill.rgb());
  EXPECT_EQ(qAlpha(disc.pixel(0, 0)), 0);  // outside the disc
  // Along the middle rows the outline is the first and last pixel of the square.
  EXPECT_EQ(disc.pixel(0, 15), qRgb(0, 0, 0));
  EXPECT_EQ(disc.pixel(29, 15), qRgb(0, 0, 0));
  EXPECT_EQ(disc.pixel(15, 0), qRgb(0, 0, 0));
  EXPECT_EQ(disc.pixel(14, 29), qRgb(0, 0, 0));
  EXPECT_EQ(disc.pixel(1, 15), fill.rgb());
  // Symmetric in both axes.
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      EXPECT_EQ(disc.pixel(x, y), disc.pixel(29 - x, y));
      EXPECT_EQ(disc.pixel(x, y), disc.pixel(x, 29 - y));
    }
  }
}

}  // namespace
}  // namespace quorix
