#include "platform/qt/displays/target_painter.h"

#include <QImage>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "base/int32_math.h"
#include "platform/qt/displays/corner_arrows.h"
#include "platform/qt/displays/target_shapes.h"
#include "screen/target_layout.h"

namespace quorix {
namespace {

constexpr int MARKER_RADIUS = 15;
constexpr int CROSSHAIR_HALF_LENGTH = 10;
constexpr int INNER_RING_RADIUS = 7;
constexpr int OUTER_RING_RADIUS = 15;

}  // namespace

namespace {

// Positions of one view. The nine-point table holds integers, shifted up by the draw offset;
// the fine-tune table holds doubles, to which each offset is added before truncation.
class TargetPositions {
 public:
  TargetPositions(const PaintState& s, bool ninePoint) : m_state(s), m_ninePoint(ninePoint) {}

  QPoint At(int index, int dx, int dy) const {
    const auto i = static_cast<std::size_t>(index);
    if (m_ninePoint) {
      const Point& p = m_state.calibrationTargets[i];
      return {WrapAdd(p.x, dx), WrapAdd(WrapSub(p.y, m_state.drawOffsetY), dy)};
    }
    const auto p = ShownFineTuneTarget(m_state.fineTuneTargets, i);
    return {TruncToInt32(p[0] + dx), TruncToInt32(p[1] + dy)};
  }

 private:
  const PaintState& m_state;
  bool m_ninePoint;
};

// A horizontal or vertical line from `from` to `to`, the end point left out.
void DrawLineWithoutEnd(QPainter& painter, QPoint from, QPoint to, const QColor& colour) {
  if (from.y() == to.y() && to.x() > from.x()) {
    painter.fillRect(QRect(from.x(), from.y(), to.x() - from.x(), 1), colour);
  } else if (from.x() == to.x() && to.y() > from.y()) {
    painter.fillRect(QRect(from.x(), from.y(), 1, to.y() - from.y()), colour);
  }
}

// The pixels of a ring, and of its dotted form: three pixels drawn, three left out.
struct RingPixels {
  QPolygon all;
  QPolygon dots;
  QPolygon gaps;
};

RingPixels MakeRing(int radius) {
  RingPixels ring;
  ring.all = CircleOutline(radius);
  for (int i = 0; i < ring.all.size(); ++i) {
    (i % 6 < 3 ? ring.dots : ring.gaps) << ring.all[i];
  }
  return ring;
}

const RingPixels& Ring(int radius) {
  static const RingPixels inner = MakeRing(INNER_RING_RADIUS);
  static const RingPixels outer = MakeRing(OUTER_RING_RADIUS);
  return radius == INNER_RING_RADIUS ? inner : outer;
}

void DrawPixels(QPainter& painter, const QPolygon& pixels, QPoint centre, const QColor& colour) {
  painter.setPen(QPen(colour, 1));
  painter.drawPoints(pixels.translated(centre));
}

void DrawDoneMarker(QPainter& painter, const TargetPositions& at, int i, bool ninePoint) {
  static const QImage white = DoneMarker(2 * MARKER_RADIUS, NINE_POINT_DONE_COLOUR);
  static const QImage grey = DoneMarker(2 * MARKER_RADIUS, FINE_TUNE_DONE_COLOUR);
  painter.drawImage(at.At(i, -MARKER_RADIUS, -MARKER_RADIUS), ninePoint ? white : grey);
}

void DrawCurrentTarget(QPainter& painter, const TargetPositions& at, int i) {
  DrawLineWithoutEnd(painter, at.At(i, -CROSSHAIR_HALF_LENGTH, 0),
                     at.At(i, CROSSHAIR_HALF_LENGTH, 0), TARGET_PEN_COLOUR);
  DrawLineWithoutEnd(painter, at.At(i, 0, -CROSSHAIR_HALF_LENGTH),
                     at.At(i, 0, CROSSHAIR_HALF_LENGTH), TARGET_PEN_COLOUR);
  DrawPixels(painter, Ring(INNER_RING_RADIUS).all, at.At(i, 0, 0), TARGET_PEN_COLOUR);
  DrawPixels(painter, Ring(OUTER_RING_RADIUS).all, at.At(i, 0, 0), TARGET_PEN_COLOUR);
}

// The gaps of the dotted ring show the background colour.
void DrawPendingRing(QPainter& painter, const TargetPositions& at, int i,
                     const QColor& background) {
  DrawPixels(painter, Ring(OUTER_RING_RADIUS).dots, at.At(i, 0, 0), TARGET_PEN_COLOUR);
  DrawPixels(painter, Ring(OUTER_RING_RADIUS).gaps, at.At(i, 0, 0), background);
}

void DrawTargets(QPainter& painter, const PaintState& state, const TargetView& view,
                 const QColor& background) {
  const TargetPositions at(state, view.ninePoint);
  // Indexes outside the table are never drawn.
  for (int i = 0; i < view.current && i <= view.last; ++i) {
    DrawDoneMarker(painter, at, i, view.ninePoint);
  }
  if (view.current >= 0 && view.current <= view.last) {
    DrawCurrentTarget(painter, at, view.current);
  }
  for (int i = std::max(view.current + 1, 0); i <= view.last; ++i) {
    DrawPendingRing(painter, at, i, background);
  }
}

void DrawCornerArrow(QPainter& painter, QSize client, const PaintState& s) {
  if (s.pointTaken || s.ledStep == LedStep::Off) {
    return;
  }
  const int w = client.width();
  const int h = client.height();
  const int n = CORNER_ARROW_SIZE;
  ArrowCorner corner = ArrowCorner::UpperRight;
  QPoint at = {w - n, 0};
  switch (s.ledStep) {
    case LedStep::LeftTop:
      corner = ArrowCorner::UpperLeft;
      at = {0, 0};
      break;
    case LedStep::LeftBottom:
      corner = ArrowCorner::LowerLeft;
      at = {0, h - n};
      break;
    case LedStep::RightBottom:
      corner = ArrowCorner::LowerRight;
      at = {w - n, h - n};
      break;
    case LedStep::RightTop:
    case LedStep::Off:
      break;
  }
  painter.drawImage(at, CornerArrow(corner, s.ledCornerSeen));
}

}  // namespace

QRect TargetRect(const PaintState& state, const TargetView& view, int index) {
  const QPoint centre = TargetPositions(state, view.ninePoint).At(index, 0, 0);
  return QRect(centre.x() - MARKER_RADIUS, centre.y() - MARKER_RADIUS, 2 * MARKER_RADIUS + 1,
               2 * MARKER_RADIUS + 1);
}

void PaintTargetDisplay(QPainter& painter, QSize client, const PaintState& state) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The fine tune's targets go on the nine-point run's dark ground, in the same light pen: on
  // the light-grey surface of the normal window a technician could not find them on a panel.
  const QColor& background = state.ninePointCollecting != 0 || state.fineTuneActive != 0
                                 ? COLLECTING_BACKGROUND
                                 : NORMAL_BACKGROUND;
  painter.fillRect(QRect(QPoint(0, 0), client), background);
  if (state.shownTargets) {
    DrawTargets(painter, state, *state.shownTargets, background);
  }
  DrawCornerArrow(painter, client, state);
  painter.restore();
}

}  // namespace quorix
