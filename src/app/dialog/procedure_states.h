// The dialog's procedures as state machines: the nine-point run, the fine tune, the shortcut run
// and the LED setup are classes of their own (app/procedures/), each with its state enum and its
// data. docs/design.md draws them. The finger they share is the dialog's TargetRun: at
// most one of the nine-point run, the fine tune and the shortcut run collects touches at a time,
// and each step that starts or advances one of them sets the others back to Idle.
#pragma once

#include <cstdint>

#include "app/procedures/fine_tune_procedure.h"
#include "app/procedures/led_setup_procedure.h"
#include "app/procedures/nine_point_procedure.h"
#include "app/procedures/shortcut_procedure.h"

namespace quorix {

// The enumerators' names as written here, for traces.
const char* NameOf(NinePointState state);
const char* NameOf(FineTuneState state);
const char* NameOf(ShortcutState state);
const char* NameOf(LedStep step);
const char* NameOf(LedSetupState state);

}  // namespace quorix
