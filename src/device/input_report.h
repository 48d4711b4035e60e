// One step of the reader: an input report placed into the frame, or decoded from the panel's
// shadow report.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/panel_parameters.h"
#include "base/sensor_frame.h"
#include "base/shadow_list.h"

namespace quorix {

// What the caller does next: run shadow detection and touch handling for a completed side, or
// touch handling alone for a shadow report; nothing for None.
enum class FrameEvent { None, LeftComplete, RightComplete, ShadowReport };

// Handles one read of `length` bytes (`data` may be nullptr when `length` is 0). A read that is
// not exactly one report is dropped. While either reference countdown is above zero, completed
// sides go to the reference build and the shadow report is ignored; otherwise a completed side
// is published into its profile and the shadow report fills both lists and `panel`.
FrameEvent AssembleInputReport(SensorFrame& frame, const std::uint8_t* data, std::size_t length,
                               ShadowList& shadowLeft, ShadowList& shadowRight,
                               PanelParameters& panel);

}  // namespace quorix
