// Lens-table bases and pixel offsets from the panel geometry and the captured reference pixels.
#pragma once

#include "base/panel_parameters.h"

namespace quorix {

// The slope s = Hprime / (L1 + Lprime) (Hprime taken as unsigned 32-bit, the sum as signed 32-bit
// with wrap-around) is the ray from each sensor to the far top corner of the screen, which the
// setup has the user touch: its table index is the base of that side, and the centre pixel of the
// finger's shadow there, less the base, is the side's pixel offset.
//
// The top corners lie along shallow rays, so each side looks at the shallow end of its table: the
// left index among 0 .. 99 and the right index among 380 .. 478 whose slope lies nearest to s,
// into ledBase_L and ledBase_R; then Nled_L = refPixel_L - ledBase_L and
// Nled_R = refPixel_R - ledBase_R. The left search starts from index 0, the right one from index
// 479 (which looks up entry 478); a later index is taken only when it is strictly nearer. With
// L1 + Lprime = 0 no index is nearer than the start: the bases are 0 and 479.
void ComputeLedBases(PanelParameters& panel);

}  // namespace quorix
