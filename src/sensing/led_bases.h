// Lens-table bases and pixel offsets from the panel geometry and the captured reference pixels.
#pragma once

#include "base/panel_parameters.h"

namespace quorix {

// From the slope s = Hprime / (L1 + Lprime) (Hprime taken as unsigned 32-bit, the sum as signed
// 32-bit with wrap-around) picks the left table index among 380 .. 478 and the right table index
// among 0 .. 99 whose slope lies nearest to s, into ledBase_L and ledBase_R, then sets
// Nled_L = refPixel_L - ledBase_L and Nled_R = refPixel_R - ledBase_R.
// The left search starts from index 479 (which looks up entry 478), the right one from index 0;
// a later index is taken only when it is strictly nearer. With L1 + Lprime = 0 no index is
// nearer than the start: the bases are 479 and 0.
void ComputeLedBases(PanelParameters& panel);

}  // namespace quorix
