// The program's icon, drawn in code: three stacked cubes in red, green and blue.
#pragma once

#include <QIcon>
#include <QImage>

namespace quorix {

// The icon picture at size x size pixels, transparent around the cubes.
QImage DrawAppIcon(int size);

// The icon in the usual sizes from 16 to 256 pixels. Needs the application object.
QIcon AppIcon();

}  // namespace quorix
