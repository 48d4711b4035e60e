/*
 * Draws one picture of the sensor view from top to bottom on each call. Paint divides the window
 * with LayoutSensorView, picks one value scale for both profile plots, and hands each part its
 * rectangle. The part painters turn pixels, panel points and reference points into window
 * positions through ProfilePoint, MapPoint and ScreenBoxPoint, so outlines and the marks inside
 * them share the same arithmetic. Apart from the reused polylines nothing is carried from one
 * picture to the next.
 */
#include "platform/qt/sensor_view/sensor_view_painter.h"

#include <QFontMetrics>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "calibration/quadrant_solve.h"
#include "platform/qt/sensor_view/sensor_view_texts.h"

namespace quorix {
namespace {

constexpr int GAP = 8;
constexpr int TEXT_HEIGHT = 150;
constexpr int MAP_MARGIN = 16;
constexpr double TOUCH_RADIUS = 9.0;
constexpr double SENSOR_RADIUS = 6.0;

// Fixed notation, so a large value never turns into an exponent.
QString Number(double value, int decimals = 0) {
  return QString::number(value, 'f', decimals);
}

// Side 0 is the left sensor, the same order as in the plots and the picture's sensors.
QString SideName(std::size_t side, Language language) {
  return ViewTextFor(side == 0 ? ViewText::Left : ViewText::Right, language);
}

}  // namespace

// Plots go on the left, map above screen box on the right, text across the bottom. For 1000 x 700
// the space between toolbar and text is 700 - 40 - 150 - 16 = 494, each plot is (494 - 8) / 2 =
// 243 high, the map 306 and the screen box 180, so both columns end at 534 and the text starts at
// 542.
SensorViewLayout LayoutSensorView(QSize size) {
  const int top = SENSOR_VIEW_TOOLBAR_HEIGHT;
  // The least sizes keep the rectangles from getting negative sides; in a smaller window the parts
  // run past its edge instead.
  const int width = std::max(size.width(), 200);
  const int height = std::max(size.height(), top + TEXT_HEIGHT + 100);
  const int leftWidth = width * 58 / 100;
  const int plotsHeight = height - top - TEXT_HEIGHT - 2 * GAP;
  const int plotHeight = (plotsHeight - GAP) / 2;
  SensorViewLayout l;
  l.plots[0] = QRect(GAP, top, leftWidth - GAP, plotHeight);
  l.plots[1] = QRect(GAP, top + plotHeight + GAP, leftWidth - GAP, plotHeight);
  const int rightX = leftWidth + GAP;
  const int rightWidth = width - rightX - GAP;
  const int mapHeight = plotsHeight * 62 / 100;
  l.map = QRect(rightX, top, rightWidth, mapHeight);
  l.screen = QRect(rightX, top + mapHeight + GAP, rightWidth, plotsHeight - mapHeight - GAP);
  l.text = QRect(GAP, height - TEXT_HEIGHT - GAP, width - 2 * GAP, TEXT_HEIGHT);
  return l;
}

int ProfileScaleTop(const SensorViewPicture& picture) {
  std::int32_t top = 1000;
  for (const SensorPicture& s : picture.sensors) {
    for (std::size_t p = 0; p < s.profile.size(); ++p) {
      // The threshold is three quarters of the reference light, so a threshold of 3000 stands for
      // a reference of 4000.
      top = std::max({top, s.profile[p], s.threshold[p] / 3 * 4});
    }
  }
  // Rounds up and leaves full thousands alone: 4210 gives 5000, 4000 stays 4000. The starting
  // value of 1000 also keeps ProfilePoint from dividing by zero.
  return (top + 999) / 1000 * 1000;
}

// The half added to pixel puts the point at the middle of its column. A value of 0 lies on the
// plot's last row and scaleTop on its first; in a plot 243 high with its bottom at 282, 2000 of
// 4000 lies at 282 - 0.5 * 242 = 161. Values outside the scale are held at the edge.
QPointF ProfilePoint(const QRect& plot, double pixel, double value, int scaleTop) {
  const double x = plot.left() + (pixel + 0.5) * plot.width() / PROFILE_PIXELS;
  const double y = plot.bottom() - std::clamp(value / scaleTop, 0.0, 1.0) * (plot.height() - 1);
  return {x, y};
}

// One scale serves both directions, so angles on the map are true. A map of 404 x 306 has 372 x
// 274 inside its margins; a panel of 2000 x 1000 then gets the smaller of 0.186 and 0.274 and is
// drawn 372 x 186. The panel is centred sideways but kept at the top.
QPointF MapPoint(const QRect& map, const PanelParameters& panel, double x, double y) {
  // A panel size of zero would otherwise divide by zero below.
  const double l1 = std::max(panel.L1, 1);
  const double h1 = std::max(panel.H1, 1);
  const double w = map.width() - 2.0 * MAP_MARGIN;
  const double h = map.height() - 2.0 * MAP_MARGIN;
  const double scale = std::max(std::min(w / l1, h / h1), 1e-6);
  const double left = map.left() + MAP_MARGIN + (w - l1 * scale) / 2.0;
  const double top = map.top() + MAP_MARGIN;
  return {left + x * scale, top + y * scale};
}

QPointF ScreenBoxPoint(const QRect& box, QSize screen, double referenceX, double referenceY) {
  // The screen's shape, as large as fits under the heading.
  const double aspect = screen.height() > 0 ? double(screen.width()) / screen.height() : 16.0 / 9;
  const QRectF area(box.left() + GAP, box.top() + 24, box.width() - 2 * GAP, box.height() - 32);
  // Full width is tried first, then full height if that is too tall. In a box of 404 x 180 the
  // area is 388 x 148; a 16:9 screen would need 218 in height, so it becomes 148 high and about
  // 263 wide, centred.
  double w = area.width();
  double h = w / aspect;
  if (h > area.height()) {
    h = area.height();
    w = h * aspect;
  }
  const double left = area.left() + (area.width() - w) / 2.0;
  // Dividing by the largest reference value, not by the count, puts the last point exactly on the
  // outline's far edge.
  return {left + referenceX / REFERENCE_MAX_X * w, area.top() + referenceY / REFERENCE_MAX_Y * h};
}

SensorViewPainter::SensorViewPainter() {
  // Two points more than pixels, for the corners on the base line that PaintPlot adds at either
  // end.
  m_profile.reserve(PROFILE_PIXELS + 2);
  m_reference.reserve(PROFILE_PIXELS);
  m_threshold.reserve(PROFILE_PIXELS);
}

void SensorViewPainter::Paint(QPainter& painter, QSize size, const SensorViewPicture& picture,
                              const SensorViewOverlay& overlay) {
  painter.fillRect(QRect(QPoint(0, 0), size), VIEW_BACKGROUND);
  const SensorViewLayout layout = LayoutSensorView(size);
  const bool profiles = picture.source == FrameSource::Profiles;
  // Shared by both plots, so equal light has equal height on either sensor.
  const int scaleTop = ProfileScaleTop(picture);
  for (std::size_t side = 0; side < 2; ++side) {
    PaintPlot(painter, layout.plots[side], picture.sensors[side], profiles, scaleTop,
              SideName(side, overlay.language));
  }
  PaintMap(painter, layout.map, picture);
  PaintScreen(painter, layout.screen, picture, overlay);
  PaintFigures(painter, layout.text, picture, overlay);
}

void SensorViewPainter::PaintPlot(QPainter& painter, const QRect& plot, const SensorPicture& sensor,
                                  bool profiles, int scaleTop, const QString& name) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(plot, VIEW_PLOT_BACKGROUND);
  if (profiles) {
    m_profile.clear();
    m_reference.clear();
    m_threshold.clear();
    // The outline starts and ends at value 0, so the fill reaches down to the plot's bottom.
    m_profile.append(ProfilePoint(plot, 0, 0, scaleTop));
    for (int p = 0; p < PROFILE_PIXELS; ++p) {
      const auto i = static_cast<std::size_t>(p);
      m_profile.append(ProfilePoint(plot, p, sensor.profile[i], scaleTop));
      // Worked out without integer rounding, so it can exceed the scale slightly: a threshold of
      // 3001 gives 4001.3 here but 4000 in ProfileScaleTop. ProfilePoint holds it at the top.
      m_reference.append(ProfilePoint(plot, p, sensor.threshold[i] / 3.0 * 4.0, scaleTop));
      m_threshold.append(ProfilePoint(plot, p, sensor.threshold[i], scaleTop));
    }
    m_profile.append(ProfilePoint(plot, PROFILE_PIXELS - 1, 0, scaleTop));
    painter.setPen(Qt::NoPen);
    painter.setBrush(VIEW_PROFILE);
    painter.drawPolygon(m_profile);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(VIEW_REFERENCE, 1));
    painter.drawPolyline(m_reference);
    painter.setPen(QPen(VIEW_THRESHOLD, 1, Qt::DashLine));
    painter.drawPolyline(m_threshold);
  }
  // The spans over the whole height, so that they show in either mode.
  QColor span = VIEW_SPAN;
  // More transparent over the profiles, so that the curves stay visible beneath.
  span.setAlpha(profiles ? 110 : 200);
  for (int k = 0; k < sensor.spanCount; ++k) {
    // Ends lie in pairs, span k at 2k and 2k + 1, and may come in either order, hence the min and
    // max below.
    const double a = sensor.spans[static_cast<std::size_t>(2 * k)];
    const double b = sensor.spans[static_cast<std::size_t>(2 * k + 1)];
    // The half pixel widens the span to the outer edges of its end pixels: 10 to 12 covers the
    // columns from 10 up to 13.
    const double x1 = ProfilePoint(plot, std::min(a, b) - 0.5, 0, scaleTop).x();
    const double x2 = ProfilePoint(plot, std::max(a, b) + 0.5, 0, scaleTop).x();
    // At least 2 wide, so that a very narrow span can still be seen.
    painter.fillRect(QRectF(x1, plot.top(), std::max(x2 - x1, 2.0), plot.height()), span);
  }
  painter.setPen(QColor(200, 200, 200));
  painter.drawText(plot.adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop,
                   name + QStringLiteral("  0 .. 999"));
}

void SensorViewPainter::PaintMap(QPainter& painter, const QRect& map,
                                 const SensorViewPicture& picture) {
  painter.fillRect(map, VIEW_PLOT_BACKGROUND);
  const PanelParameters& panel = picture.panel;
  const QPointF topLeft = MapPoint(map, panel, 0, 0);
  const QPointF bottomRight = MapPoint(map, panel, panel.L1, panel.H1);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(QColor(120, 120, 130), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(topLeft, bottomRight));

  // The clip keeps the rays inside the map; restore lifts it again before the sensors and touches
  // are drawn.
  painter.save();
  painter.setClipRect(map);
  // Longer than the panel's diagonal, so each ray passes the far side: 2000 x 1000 gives 6000
  // against a diagonal of about 2236.
  const double reach = 2.0 * (std::abs(double(panel.L1)) + std::abs(double(panel.H1)));
  for (std::size_t side = 0; side < 2; ++side) {
    const SensorPicture& s = picture.sensors[side];
    const double sx = side == 0 ? 0.0 : panel.L1;
    painter.setPen(QPen(side == 0 ? VIEW_LEFT_RAY : VIEW_RIGHT_RAY, 1.5));
    for (int k = 0; k < s.spanCount; ++k) {
      const double angle = s.rayAngle[static_cast<std::size_t>(k)];
      // The right sensor sits at L1 and looks back, so its x direction is mirrored. Angle 0 runs
      // along the top edge for both, and larger angles turn down into the panel.
      const double dx = (side == 0 ? 1.0 : -1.0) * std::cos(angle);
      const double dy = std::sin(angle);
      painter.drawLine(MapPoint(map, panel, sx, 0),
                       MapPoint(map, panel, sx + dx * reach, dy * reach));
    }
  }
  painter.restore();

  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(230, 230, 230));
  painter.drawEllipse(MapPoint(map, panel, 0, 0), SENSOR_RADIUS, SENSOR_RADIUS);
  painter.drawEllipse(MapPoint(map, panel, panel.L1, 0), SENSOR_RADIUS, SENSOR_RADIUS);
  for (int k = 0; k < picture.touchCount; ++k) {
    const ViewTouch& t = picture.touches[static_cast<std::size_t>(k)];
    const QPointF at = MapPoint(map, panel, t.panel.x, t.panel.y);
    painter.setPen(Qt::NoPen);
    painter.setBrush(VIEW_TOUCH);
    painter.drawEllipse(at, TOUCH_RADIUS, TOUCH_RADIUS);
    painter.setPen(QColor(230, 230, 230));
    painter.drawText(at + QPointF(TOUCH_RADIUS + 3, -TOUCH_RADIUS), QString::number(t.id));
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
}

void SensorViewPainter::PaintScreen(QPainter& painter, const QRect& box,
                                    const SensorViewPicture& picture,
                                    const SensorViewOverlay& overlay) {
  painter.fillRect(box, VIEW_PLOT_BACKGROUND);
  painter.setPen(QColor(200, 200, 200));
  painter.drawText(box.adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop,
                   ViewTextFor(ViewText::CalibrationHeading, overlay.language));
  const QPointF topLeft = ScreenBoxPoint(box, overlay.screen, 0, 0);
  const QPointF bottomRight = ScreenBoxPoint(box, overlay.screen, REFERENCE_MAX_X, REFERENCE_MAX_Y);
  painter.setPen(QPen(QColor(120, 120, 130), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(topLeft, bottomRight));
  // Without a calibration the heading and outline stay, and the text takes the place of the
  // touches.
  if (!picture.calibrationKnown) {
    painter.setPen(QColor(170, 170, 170));
    painter.drawText(QRectF(topLeft, bottomRight), Qt::AlignCenter | Qt::TextWordWrap,
                     ViewTextFor(ViewText::NoCalibration, overlay.language));
    return;
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  for (int k = 0; k < picture.touchCount; ++k) {
    const ViewTouch& t = picture.touches[static_cast<std::size_t>(k)];
    // Such a touch has no place on the screen, though the map still shows it.
    if (!t.mapped) {
      continue;
    }
    const QPointF at = ScreenBoxPoint(box, overlay.screen, t.referenceX, t.referenceY);
    painter.setPen(Qt::NoPen);
    painter.setBrush(VIEW_TOUCH);
    painter.drawEllipse(at, TOUCH_RADIUS * 0.7, TOUCH_RADIUS * 0.7);
    painter.setPen(QColor(230, 230, 230));
    painter.drawText(at + QPointF(TOUCH_RADIUS, -TOUCH_RADIUS * 0.7), QString::number(t.id));
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
}

void SensorViewPainter::PaintFigures(QPainter& painter, const QRect& box,
                                     const SensorViewPicture& picture,
                                     const SensorViewOverlay& overlay) {
  // The line step follows the painter's font. y is a text base line, which is why it starts one
  // step below the box's top.
  const int line = QFontMetrics(painter.font()).lineSpacing() + 2;
  int y = box.top() + line;
  // Each call moves y on by one line, so the order of the calls is the order on screen and a
  // left-out line leaves no gap.
  auto write = [&](const QString& text, const QColor& color) {
    painter.setPen(color);
    painter.drawText(box.left() + 4, y, text);
    y += line;
  };
  const QColor plain(220, 220, 220);
  if (!overlay.state.isEmpty()) {
    write(overlay.state, overlay.stateIsWarning ? VIEW_WARNING : VIEW_REFERENCE);
  }
  const Language lang = overlay.language;
  // Light percentages are written only for a picture made from profiles.
  if (picture.source == FrameSource::Profiles) {
    for (std::size_t side = 0; side < 2; ++side) {
      const SensorHealth& h = picture.sensors[side].health;
      // Each arg fills the lowest marker still open, so the calls must follow the numbering.
      QString text = ViewTextFor(ViewText::Health, lang)
                         .arg(SideName(side, lang))
                         .arg(h.minPercent)
                         .arg(h.meanPercent)
                         .arg(h.maxPercent);
      text += QStringLiteral(";  ");
      // A negative start means that no dark run was found.
      text += h.darkest.start >= 0 ? ViewTextFor(ViewText::Darkest, lang)
                                         .arg(h.darkest.start)
                                         .arg(h.darkest.end)
                                         .arg(h.darkestPercent)
                                   : ViewTextFor(ViewText::NoDarkRun, lang);
      write(text, plain);
    }
  }
  QString touches = ViewTextFor(ViewText::FrameRate, lang).arg(Number(overlay.framesPerSecond, 1));
  for (int k = 0; k < picture.touchCount; ++k) {
    const ViewTouch& t = picture.touches[static_cast<std::size_t>(k)];
    touches += QStringLiteral(";  ") +
               ViewTextFor(ViewText::Touch, lang).arg(t.id).arg(t.panel.x).arg(t.panel.y);
    if (t.mapped) {
      // Here the divisor is the number of reference steps, so the result is a pixel of the screen:
      // with 1920 steps and a screen 3840 wide, 960 gives 1920. ScreenBoxPoint divides by the
      // largest value because it places points on an outline.
      const double sx = t.referenceX * overlay.screen.width() / (REFERENCE_MAX_X + 1.0);
      const double sy = t.referenceY * overlay.screen.height() / (REFERENCE_MAX_Y + 1.0);
      touches +=
          QStringLiteral(", ") +
          ViewTextFor(ViewText::TouchOnScreen, lang).arg(t.id).arg(Number(sx)).arg(Number(sy));
    }
  }
  write(touches, plain);
  // Written last, so warnings that come and go do not shift the lines above.
  if (picture.source == FrameSource::Profiles) {
    for (std::size_t side = 0; side < 2; ++side) {
      const SensorPicture& s = picture.sensors[side];
      if (s.warning) {
        write(ViewTextFor(ViewText::Blocked, lang)
                  .arg(SideName(side, lang))
                  .arg(s.health.widestDim.start)
                  .arg(s.health.widestDim.end),
              VIEW_WARNING);
      }
    }
  }
}

}  // namespace quorix
