// The dialog's procedures as state machines: one state enum and one struct of its own data each;
// the nine-point run, the fine tune and the shortcut run are classes of their own
// (app/procedures/). docs/design.md draws them. The finger they share is the dialog's TargetRun: at
// most one of the nine-point run, the fine tune and the shortcut run collects touches at a time,
// and each step that starts or advances one of them sets the others back to Idle.
#pragma once

#include <cstdint>

#include "app/procedures/fine_tune_procedure.h"
#include "app/procedures/nine_point_procedure.h"
#include "app/procedures/shortcut_procedure.h"
#include "base/touch_points.h"
#include "sensing/top_corner_fit.h"

namespace quorix {

// The corner the LED parameter setup expects, in the order the user touches them; Off while no
// setup runs (also after one has ended).
enum class LedStep : std::uint8_t { LeftTop, LeftBottom, RightBottom, RightTop, Off };
inline constexpr int LED_CORNERS = 4;

// Whether the sensors see the finger where the setup's corner should be seen, from the spans each
// sees: at a top corner the far sensor sees one shadow, at a bottom corner the near sensor one or
// two. The setup records a corner seen; its arrow turns green.
constexpr bool LedCornerSeen(LedStep step, std::int32_t spansLeft, std::int32_t spansRight) {
  switch (step) {
    case LedStep::LeftTop:
      return spansRight == 1;
    case LedStep::LeftBottom:
      return spansLeft >= 1 && spansLeft <= 2;
    case LedStep::RightBottom:
      return spansRight >= 1 && spansRight <= 2;
    case LedStep::RightTop:
      return spansLeft == 1;
    case LedStep::Off:
      break;
  }
  return false;
}

// How the last LED setup ended: None while none ended since a procedure started. Stored: the
// panel took the reference pixels and bases; Refused: it refused them; Failed: the offsets came
// out where no panel has them, or the corners are not ones the geometry file can describe, so
// nothing was stored.
enum class LedOutcome : std::uint8_t { None, Stored, Refused, Failed };

struct LedSetup {
  LedStep step = LedStep::Off;
  LedOutcome outcome = LedOutcome::None;
  // The spans each sensor saw in the setup's last frame; the arrow at the corner turns green when
  // they meet the corner's condition.
  std::int32_t spanCountLeft = 0;
  std::int32_t spanCountRight = 0;
  // What the sensor nearer to each top corner saw of the finger there when the corner was
  // recorded: whether the corners fit the geometry file shows in it.
  NearCornerShadow leftTopNear;
  NearCornerShadow rightTopNear;

  bool Running() const { return step != LedStep::Off; }
  friend bool operator==(const LedSetup&, const LedSetup&) = default;
};

// The enumerators' names as written here, for traces.
const char* NameOf(NinePointState state);
const char* NameOf(FineTuneState state);
const char* NameOf(ShortcutState state);
const char* NameOf(LedStep step);

}  // namespace quorix
