// Dialog units of the dialog templates (font 8 "MS Shell Dlg") in pixels: x 1.5, y 1.625.
#pragma once

#include <QRect>

namespace quorix {

QRect DialogUnitsToPixels(int x, int y, int width, int height);

}  // namespace quorix
