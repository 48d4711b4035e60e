// The picture of the target display: background, the targets of a nine-point calibration or a
// fine tune (done, current, still to come) and the corner arrow of the LED parameter setup.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QSize>

#include "app/dialog/dialog.h"

namespace quorix {

inline const QColor COLLECTING_BACKGROUND{83, 92, 101};
inline const QColor NORMAL_BACKGROUND{240, 240, 240};
inline const QColor TARGET_PEN_COLOUR{220, 220, 220};
inline const QColor NINE_POINT_DONE_COLOUR{255, 255, 255};
// White as the nine-point run's: the fine tune's targets stand out on a panel as well as those.
inline const QColor FINE_TUNE_DONE_COLOUR{255, 255, 255};

// The pixels that target `index` of the view may cover, whatever it shows (done marker, cross
// and rings, pending ring).
QRect TargetRect(const PaintState& state, const TargetView& view, int index);

// Paints every pixel of a client area of the given size from state, with antialiasing off. The
// caller paints into an off-screen image of the client size and copies it to the window at once.
void PaintTargetDisplay(QPainter& painter, QSize client, const PaintState& state);

}  // namespace quorix
