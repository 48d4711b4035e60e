// Drawing one picture of the sensor view: both sensors' light profiles with the reference light,
// the detection threshold and the shadow spans; a top-down map of the touch area with the two
// sensors, the ray through each span's centre and the touches with their identities; where the
// stored calibration puts the touches on the screen; and the health figures. The painter keeps
// its polylines between pictures, so drawing allocates no point buffers.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPolygonF>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

#include "app/sensor_view/sensor_view_picture.h"
#include "app/texts/texts.h"

namespace quorix {

// Height of the strip at the top of the window that holds the view's buttons.
inline constexpr int SENSOR_VIEW_TOOLBAR_HEIGHT = 40;

inline const QColor VIEW_BACKGROUND{24, 26, 30};
inline const QColor VIEW_PLOT_BACKGROUND{36, 39, 45};
inline const QColor VIEW_PROFILE{90, 170, 255};
inline const QColor VIEW_REFERENCE{240, 220, 90};
inline const QColor VIEW_THRESHOLD{255, 140, 40};
inline const QColor VIEW_SPAN{230, 40, 60};
inline const QColor VIEW_LEFT_RAY{60, 220, 220};
inline const QColor VIEW_RIGHT_RAY{230, 90, 230};
inline const QColor VIEW_TOUCH{60, 230, 90};
inline const QColor VIEW_WARNING{255, 90, 80};

struct SensorViewLayout {
  std::array<QRect, 2> plots;  // left, right sensor
  QRect map;                   // the top-down map
  QRect screen;                // where the calibration puts the touches
  QRect text;                  // figures and state
};

// Places the parts in a window of `size` (below the toolbar).
SensorViewLayout LayoutSensorView(QSize size);

// Top of the profile plots' value scale: the brightest profile value or reference light of
// either sensor, rounded up to a thousand (at least 1000).
int ProfileScaleTop(const SensorViewPicture& picture);
// Where a pixel's value lies in a plot.
QPointF ProfilePoint(const QRect& plot, double pixel, double value, int scaleTop);
// Where a panel point lies on the map.
QPointF MapPoint(const QRect& map, const PanelParameters& panel, double x, double y);
// Where a point of the reference space (0 .. 1919 x 0 .. 1079) lies in the screen box.
QPointF ScreenBoxPoint(const QRect& box, QSize screen, double referenceX, double referenceY);

// What the window adds to the picture.
struct SensorViewOverlay {
  Language language = Language::English;
  double framesPerSecond = 0.0;
  QString state;  // a line about the view's state (empty: none)
  bool stateIsWarning = false;
  QSize screen{1920, 1080};  // the primary screen, for the calibration's placement
};

class SensorViewPainter {
 public:
  SensorViewPainter();
  void Paint(QPainter& painter, QSize size, const SensorViewPicture& picture,
             const SensorViewOverlay& overlay);

 private:
  void PaintPlot(QPainter& painter, const QRect& plot, const SensorPicture& sensor, bool profiles,
                 int scaleTop, const QString& name);
  void PaintMap(QPainter& painter, const QRect& map, const SensorViewPicture& picture);
  void PaintScreen(QPainter& painter, const QRect& box, const SensorViewPicture& picture,
                   const SensorViewOverlay& overlay);
  void PaintFigures(QPainter& painter, const QRect& box, const SensorViewPicture& picture,
                    const SensorViewOverlay& overlay);

  QPolygonF m_profile;
  QPolygonF m_reference;
  QPolygonF m_threshold;
};

}  // namespace quorix
