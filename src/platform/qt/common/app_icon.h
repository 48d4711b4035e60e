// The program's icon, drawn in code: three stacked cubes in red, green and blue. The same
// drawing gives the window icon, the PNG files of the icon theme and its SVG file.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPolygonF>
#include <QString>
#include <vector>

namespace quorix {

// The icon's design size: the faces' coordinates run over 0 .. 256 in both directions.
inline constexpr int APP_ICON_DESIGN_SIZE = 256;
// The sizes in pixels in which the icon is drawn for the window and the icon theme.
inline constexpr int APP_ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256};

// One face of a cube, drawn in order: filled, with a round-joined outline.
struct IconFace {
  QPolygonF outline;
  QColor fill;
  QColor line;
};
inline constexpr double APP_ICON_LINE_WIDTH = 4.0;

std::vector<IconFace> AppIconFaces();

// The icon picture at size x size pixels, transparent around the cubes.
QImage DrawAppIcon(int size);

// The icon as an SVG document of the design size.
QString AppIconSvg();

// The icon in the usual sizes from 16 to 256 pixels. Needs the application object.
QIcon AppIcon();

}  // namespace quorix
