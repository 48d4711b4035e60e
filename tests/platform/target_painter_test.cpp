/*
 * Paints the target display into an off-screen image and reads the pixels back. The builders set a
 * PaintState to one step of a run, Render works out its shown targets and calls
 * PaintTargetDisplay, and MarkAt reduces the pixels round a position to one letter, so that a
 * whole view compares as a string such as DDCPPPPPP. Where the exact ground or edge matters, tests
 * compare single pixels or whole images instead. The corner arrows are cut out of the same kind of
 * image and compared with the pictures CornerArrow returns.
 */
#include "platform/qt/displays/target_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <string>
#include <utility>
#include <vector>

#include "app/worker/dialog_worker.h"
#include "platform/qt/displays/corner_arrows.h"
#include "platform/qt/displays/target_shapes.h"
#include "screen/target_layout.h"

namespace quorix {
namespace {

// The leading FF is the alpha: pixel() on a Format_RGB32 image reports opaque colours, so a
// constant without it would match nothing.
constexpr QRgb kDark = 0xFF535C65;  // RGB(83, 92, 101)
constexpr QRgb kPen = 0xFFDCDCDC;   // RGB(220, 220, 220)
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// Paints the state with the targets it shows, as the dialog publishes it.
QImage Render(const PaintState& state, int w = 1920, int h = 1080) {
  // Works on a copy because shownTargets is derived from the other fields. Tests may change those
  // freely after building a state, and the derived part is still up to date when painted.
  PaintState published = state;
  published.shownTargets = ShownTargets(published);
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::magenta);  // every pixel must be painted over
  QPainter painter(&image);
  PaintTargetDisplay(painter, image.size(), published);
  return image;
}

// Both target tables are filled but no run is active, so this state alone paints only the plain
// light ground.
PaintState FullHd() {
  PaintState s;
  LayoutCalibrationTargets(1920, 1080, s.calibrationTargets);
  LayoutFineTuneTargets(1920, 1080, s.fineTuneTargets);
  return s;
}

// Step k of the nine-point run: targets before k are done and k is current. With taken set, k
// counts as done too and the mark moves on, except at the ninth.
PaintState NinePoint(int k, bool taken) {
  PaintState s = FullHd();
  s.ninePointCollecting = 1;
  s.pointIndex = k;
  s.pointTaken = taken ? 1 : 0;
  return s;
}

// Same scheme as NinePoint, for the twelve fine-tune targets; here taken on the last one (j = 11)
// leaves no target shown.
PaintState FineTune(int j, bool taken) {
  PaintState s = FullHd();
  s.fineTuneActive = 1;
  s.fineTuneIndex = j;
  s.pointTaken = taken ? 1 : 0;
  return s;
}

// What the picture shows at a target position: D done marker, C current target, P pending
// ring, '-' nothing.
char MarkAt(const QImage& img, QPoint p, QRgb background, QRgb doneFill) {
  auto at = [&](int dx, int dy) {
    const QPoint q(p.x() + dx, p.y() + dy);
    // Positions off the image read as background, so a marker partly cut off by the edge can still
    // be recognised by the probes that remain.
    return img.valid(q) ? img.pixel(q) : background;
  };
  // The disc is 30 pixels wide, an even number, so it reaches from -15 to 14 about the target and
  // offset 15 is already ground.
  if (at(0, 0) == doneFill && at(12, 0) == doneFill && at(-15, 0) == kBlack &&
      at(14, 0) == kBlack && at(15, 0) == background) {
    return 'D';
  }
  // The crosshair is 20 pixels long, from -10 to 9, inside a ring of radius 15. The probes at (12,
  // 0) and (7, 5) make sure that the space between arms and ring is left open.
  if (at(0, 0) == kPen && at(-10, 0) == kPen && at(9, 0) == kPen && at(10, 0) == background &&
      at(0, -10) == kPen && at(0, 9) == kPen && at(0, 10) == background &&
      at(12, 0) == background && at(7, 7 - 2) == background && at(15, 0) == kPen &&
      at(-15, 0) == kPen && at(0, 15) == kPen && at(-7, 0) == kPen && at(0, -7) == kPen) {
    return 'C';
  }
  int painted = 0;
  int elsewhere = 0;
  // Used as a list of points: contains() below asks whether a pixel is one of the outline's own
  // points, not whether it lies inside the circle.
  const QPolygon ring = CircleOutline(15);
  // The scan takes in 20 pixels each way, beyond the ring, so stray paint near a target is
  // noticed. Targets must therefore stand further apart than that.
  for (int dy = -20; dy <= 20; ++dy) {
    for (int dx = -20; dx <= 20; ++dx) {
      if (at(dx, dy) == background) {
        continue;
      }
      if (ring.contains(QPoint(dx, dy)) && at(dx, dy) == kPen) {
        ++painted;
      } else {
        // Paint off the ring, or on it in another colour than the pen, rules out both the pending
        // ring and the empty position.
        ++elsewhere;
      }
    }
  }
  if (elsewhere == 0 && painted == 0) {
    return '-';
  }
  // Dotted: three pixels drawn, three left out, all the way round.
  if (elsewhere == 0 && painted > ring.size() / 3 && painted < 2 * ring.size() / 3 &&
      at(15, 0) == kPen && at(-15, 0) == kPen) {
    return 'P';
  }
  // No known mark, for example a solid ring without a crosshair. The letter ends up in the marks
  // string, which shows at which target the picture went wrong.
  return '?';
}

std::string NinePointMarks(const PaintState& s) {
  const QImage img = Render(s);
  std::string marks;
  for (int i = 0; i < 9; ++i) {
    const Point& t = s.calibrationTargets[static_cast<std::size_t>(i)];
    // The painter moves the nine-point view up by drawOffsetY, so the place to look moves with it:
    // a target at y 40 with offset 30 is sought at y 10.
    marks += MarkAt(img, QPoint(t.x, t.y - s.drawOffsetY), kDark, kWhite);
  }
  return marks;
}

// Where the fine tune's target i is painted: its table's outer rows and columns 25 pixels
// further in, 40 pixels from the edges as the nine-point targets are.
QPoint FineTuneShown(const PaintState& s, int i) {
  const auto& t = s.fineTuneTargets[static_cast<std::size_t>(i)];
  // The table runs row by row, four columns by three rows: i = 7 is column 3, row 1, so it moves
  // 25 pixels left and keeps its height.
  const int column = i % 4;
  const int row = i / 4;
  return {static_cast<int>(t[0]) + (column == 0   ? 25
                                    : column == 3 ? -25
                                                  : 0),
          static_cast<int>(t[1]) + (row == 0   ? 25
                                    : row == 2 ? -25
                                               : 0)};
}

std::string FineTuneMarks(const PaintState& s) {
  const QImage img = Render(s);
  std::string marks;
  for (int i = 0; i < 12; ++i) {
    marks += MarkAt(img, FineTuneShown(s, i), kDark, kWhite);
  }
  return marks;
}

// The positions are written out instead of read from the state, so this also pins the layout: 40
// pixels from each edge gives 1880 across and 1040 down.
TEST(TargetPainterTest, WorkedExampleStepTwoFingerLifted) {
  const QImage img = Render(NinePoint(2, false));
  EXPECT_EQ(img.pixel(0, 0), kDark);
  EXPECT_EQ(img.pixel(1919, 1079), kDark);
  EXPECT_EQ(MarkAt(img, {40, 40}, kDark, kWhite), 'D');
  EXPECT_EQ(MarkAt(img, {960, 40}, kDark, kWhite), 'D');
  EXPECT_EQ(MarkAt(img, {1880, 40}, kDark, kWhite), 'C');
  for (QPoint p : {QPoint(1880, 540), QPoint(960, 540), QPoint(40, 540), QPoint(40, 1040),
                   QPoint(960, 1040), QPoint(1880, 1040)}) {
    EXPECT_EQ(MarkAt(img, p, kDark, kWhite), 'P') << p.x() << "," << p.y();
  }
}

TEST(TargetPainterTest, NinePointViews) {
  struct Case {
    int k;
    bool taken;
    const char* marks;
  };
  const Case cases[] = {
      {0, false, "CPPPPPPPP"},  // first target, nothing touched yet
      {3, true, "DDDDCPPPP"},   // point 3 recorded, finger still down: the next target shows
      {4, false, "DDDDCPPPP"},  // lifted, step advanced: the same picture
      {7, true, "DDDDDDDDC"},  {8, false, "DDDDDDDDC"},
      {8, true, "DDDDDDDDC"},  // never a target beyond the ninth
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NinePointMarks(NinePoint(c.k, c.taken)), c.marks)
        << "k " << c.k << " taken " << c.taken;
  }
}

// These two states follow one another when the finger lifts. Comparing the whole images shows that
// nothing on the screen changes at that moment.
TEST(TargetPainterTest, RecordedPointLooksLikeTheNextStep) {
  EXPECT_EQ(Render(NinePoint(3, true)), Render(NinePoint(4, false)));
}

// At y 10 the top of a marker is cut off by the image edge; MarkAt's probes still lie inside the
// image or read as ground.
TEST(TargetPainterTest, NinePointViewIsShiftedUpByTheDrawOffset) {
  PaintState s = NinePoint(1, false);
  s.drawOffsetY = 30;
  const QImage img = Render(s);
  EXPECT_EQ(MarkAt(img, {40, 10}, kDark, kWhite), 'D');
  EXPECT_EQ(MarkAt(img, {960, 10}, kDark, kWhite), 'C');
  EXPECT_EQ(MarkAt(img, {960, 1010}, kDark, kWhite), 'P');
}

TEST(TargetPainterTest, FineTuneViews) {
  struct Case {
    int j;
    bool taken;
    const char* marks;
  };
  // The last target held down (11, true) is not in this table: unlike the ninth point it leaves an
  // empty ground, which PlainBackgroundWhenNoTargetIsShown checks.
  const Case cases[] = {
      {0, false, "CPPPPPPPPPPP"}, {4, true, "DDDDDCPPPPPP"},   {5, false, "DDDDDCPPPPPP"},
      {10, true, "DDDDDDDDDDDC"}, {11, false, "DDDDDDDDDDDC"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FineTuneMarks(FineTune(c.j, c.taken)), c.marks)
        << "j " << c.j << " taken " << c.taken;
  }
}

TEST(TargetPainterTest, PlainBackgroundWhenNoTargetIsShown) {
  PaintState lastFineTuneHeld = FineTune(11, true);  // the fine tune's own dark ground
  PaintState idle = FullHd();
  // Indices left over from earlier runs must not bring targets back; what counts is whether a run
  // is active.
  idle.pointIndex = 8;  // a finished run that no longer collects
  idle.fineTuneIndex = 11;
  for (const auto& [s, ground] :
       {std::pair{lastFineTuneHeld, QColor(83, 92, 101)}, std::pair{idle, QColor(240, 240, 240)}}) {
    QImage expected(1920, 1080, QImage::Format_RGB32);
    expected.fill(ground);
    // Whole images are compared, so a single stray pixel fails. QImage equality also needs the
    // same format, hence RGB32 on both sides.
    EXPECT_EQ(Render(s), expected);
  }
}

// A technician finds the fine tune's targets on a panel as readily as the nine-point run's:
// the same pens on the same ground, and every marker whole, well clear of the frame.
TEST(TargetPainterTest, FineTuneTargetsShowAsPlainlyAsTheNinePointTargets) {
  const QImage nine = Render(NinePoint(0, false));
  const QImage fine = Render(FineTune(0, false));
  EXPECT_EQ(fine.pixel(960, 300), nine.pixel(960, 300));  // the ground
  const QPoint first = FineTuneShown(FineTune(0, false), 0);
  EXPECT_EQ(first, QPoint(40, 40));
  // The square from 0 to 79 holds the whole marker round (40, 40), ring included. Both runs stand
  // at step 0, so it is the current target in both pictures.
  EXPECT_EQ(fine.copy(0, 0, 80, 80), nine.copy(0, 0, 80, 80));  // the same first target
  const PaintState done = FineTune(11, false);
  const std::optional<TargetView> view = ShownTargets(done);
  ASSERT_TRUE(view);
  const QRect inside = QRect(0, 0, 1920, 1080).adjusted(20, 20, -20, -20);
  // last is the index of a target that is itself shown, so the loop includes it.
  for (int i = 0; i <= view->last; ++i) {
    EXPECT_TRUE(inside.contains(TargetRect(done, *view, i))) << "target " << i;
  }
  EXPECT_EQ(FineTuneMarks(done), "DDDDDDDDDDDC");
}

TEST(TargetPainterTest, FineTuneOffsetsAreAddedBeforeTruncation) {
  PaintState s = FineTune(1, false);
  // The fractions are large enough to tell truncating from rounding: rounded, the marker would
  // start at 111 and its middle row would be 76, and the probes below would miss.
  s.fineTuneTargets[0] = {100.7, 50.9};
  s.fineTuneTargets[1] = {300.7, 50.9};
  const QImage img = Render(s, 400, 200);
  // Both in the top row, painted 25 further down (y trunc(75.9) = 75); the first column also
  // 25 further right. Marker from trunc(110.7) = 110 to 139; crosshair from trunc(290.7) = 290
  // to 309.
  EXPECT_EQ(img.pixel(110, 75), kBlack);
  EXPECT_EQ(img.pixel(139, 75), kBlack);
  EXPECT_EQ(img.pixel(140, 75), kDark);
  EXPECT_EQ(img.pixel(290, 75), kPen);
  EXPECT_EQ(img.pixel(309, 75), kPen);
  EXPECT_EQ(img.pixel(310, 75), kDark);
  EXPECT_EQ(MarkAt(img, {300, 75}, kDark, kWhite), 'C');
}

TEST(TargetPainterTest, TargetsOutsideTheClientAreClipped) {
  // Of the targets done at step 4, the one at (40, 40) fits into the small image; the next, at x
  // 960, lies far outside and must do no harm.
  PaintState s = NinePoint(4, false);
  const QImage img = Render(s, 300, 200);  // smaller than the screen the targets were laid out on
  EXPECT_EQ(MarkAt(img, {40, 40}, kDark, kWhite), 'D');
  EXPECT_EQ(img.pixel(299, 199), kDark);
}

TEST(TargetPainterTest, PaintStatesCompareEveryInput) {
  const PaintState base = NinePoint(2, false);
  EXPECT_TRUE(base == base);
  // Each entry changes one field to a value base does not have. The table entries touch the last
  // target, so a comparison that stops early is caught. A new input of the painter needs its own
  // entry here.
  const std::vector<void (*)(PaintState&)> changes = {
      [](PaintState& s) { s.ninePointCollecting = 0; },
      [](PaintState& s) { s.pointIndex = 3; },
      [](PaintState& s) { s.pointTaken = 1; },
      [](PaintState& s) { s.fineTuneActive = 1; },
      [](PaintState& s) { s.fineTuneIndex = 0; },
      [](PaintState& s) { s.ledStep = LedStep::LeftTop; },
      [](PaintState& s) { s.ledCornerSeen = true; },
      [](PaintState& s) { s.drawOffsetY = 1; },
      [](PaintState& s) { s.calibrationTargets[8].y += 1; },
      [](PaintState& s) { s.fineTuneTargets[11][0] += 0.5; },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    PaintState changed = base;
    changes[i](changed);
    EXPECT_FALSE(base == changed) << "change " << i;
  }
}

// The corner arrow: which picture lands where.
struct ArrowCase {
  LedStep ledStep;
  bool taken;
  bool shown;
  // Looked at only when shown is set; rows without an arrow just carry a filler.
  ArrowCorner corner;
  // Goes into the state as ledCornerSeen and also picks the expected picture.
  bool green;
};

// Top left pixel of the 48-pixel square in a corner: in a 400 by 300 image the lower right one
// starts at (352, 252).
QPoint ArrowOrigin(ArrowCorner corner, int w, int h) {
  switch (corner) {
    case ArrowCorner::UpperLeft:
      return {0, 0};
    case ArrowCorner::LowerLeft:
      return {0, h - 48};
    case ArrowCorner::LowerRight:
      return {w - 48, h - 48};
    case ArrowCorner::UpperRight:
      return {w - 48, 0};
  }
  return {};
}

TEST(TargetPainterTest, CornerArrow) {
  // The last two rows set a corner step with the point already taken, which hides the arrow.
  const ArrowCase cases[] = {
      {LedStep::Off, false, false, ArrowCorner::UpperLeft, false},
      {LedStep::LeftTop, false, true, ArrowCorner::UpperLeft, true},
      {LedStep::LeftTop, false, true, ArrowCorner::UpperLeft, false},
      {LedStep::LeftBottom, false, true, ArrowCorner::LowerLeft, true},
      {LedStep::LeftBottom, false, true, ArrowCorner::LowerLeft, false},
      {LedStep::RightBottom, false, true, ArrowCorner::LowerRight, false},
      {LedStep::RightBottom, false, true, ArrowCorner::LowerRight, true},
      {LedStep::RightTop, false, true, ArrowCorner::UpperRight, true},
      {LedStep::RightTop, false, true, ArrowCorner::UpperRight, false},
      {LedStep::LeftTop, true, false, ArrowCorner::UpperLeft, false},
      {LedStep::RightBottom, true, false, ArrowCorner::UpperLeft, false},
  };
  const int w = 400;
  const int h = 300;
  for (const ArrowCase& c : cases) {
    PaintState s;
    s.ledStep = c.ledStep;
    s.ledCornerSeen = c.green;
    s.pointTaken = c.taken ? 1 : 0;
    const QImage img = Render(s, w, h);
    // All four corners are examined in each case, so an arrow drawn in the wrong one, or in two at
    // once, fails as well.
    for (ArrowCorner corner : {ArrowCorner::UpperLeft, ArrowCorner::LowerLeft,
                               ArrowCorner::LowerRight, ArrowCorner::UpperRight}) {
      const QImage area = img.copy(QRect(ArrowOrigin(corner, w, h), QSize(48, 48)));
      const bool expectArrow = c.shown && corner == c.corner;
      QImage expected(48, 48, QImage::Format_RGB32);
      if (expectArrow) {
        // The format has to match the area copied from the rendered image, or the two would differ
        // even with equal pixels.
        expected = CornerArrow(corner, c.green).convertToFormat(QImage::Format_RGB32);
      } else {
        expected.fill(QColor(240, 240, 240));
      }
      EXPECT_EQ(area, expected) << "ledStep " << static_cast<int>(c.ledStep) << " taken " << c.taken
                                << " corner " << static_cast<int>(corner);
    }
  }
}

TEST(CornerArrowTest, PicturesPointIntoTheirCorners) {
  struct Probe {
    ArrowCorner corner;
    QPoint tip;       // just inside the pointed-to corner
    QPoint opposite;  // an image corner away from the arrow
  };
  // Mirrored pictures give mirrored probes: 7 pixels from the left or top edge becomes 47 - 7 = 40
  // from the other side.
  const Probe probes[] = {
      {ArrowCorner::UpperLeft, {7, 7}, {47, 0}},
      {ArrowCorner::LowerLeft, {7, 40}, {47, 47}},
      {ArrowCorner::LowerRight, {40, 40}, {47, 0}},
      {ArrowCorner::UpperRight, {40, 7}, {0, 0}},
  };
  for (const Probe& p : probes) {
    for (bool green : {false, true}) {
      const QImage& arrow = CornerArrow(p.corner, green);
      ASSERT_EQ(arrow.size(), QSize(48, 48));
      EXPECT_EQ(arrow.pixel(p.tip), green ? 0xFF00FF00u : 0xFFFF0000u);
      EXPECT_EQ(arrow.pixel(p.opposite), 0xFF808080u);
      // The rim's place is left open: one pixel of its light grey anywhere is enough, and both
      // loops stop at the first.
      bool rim = false;
      for (int y = 0; y < 48 && !rim; ++y) {
        for (int x = 0; x < 48 && !rim; ++x) {
          rim = arrow.pixel(x, y) == 0xFFC0C0C0u;
        }
      }
      EXPECT_TRUE(rim);
    }
  }
}

}  // namespace
}  // namespace quorix
