// The program's logging categories, silent unless switched on (QT_LOGGING_RULES="quorix.*=true"):
// what a support case or an end-to-end test needs to follow a session from outside.
//   quorix.touch    every touch event the check's window receives, with the time it arrived
//   quorix.screens  identify by touch: where the prompt shows, which screen was picked
//   quorix.trace    the procedures' state changes (as the replay tool's `trace procedures`)
//   quorix.check    the check's outcome after a nine-point run
#pragma once

#include <QLoggingCategory>
#include <cstdint>

namespace quorix {

Q_DECLARE_LOGGING_CATEGORY(lcTouch)
Q_DECLARE_LOGGING_CATEGORY(lcScreens)
Q_DECLARE_LOGGING_CATEGORY(lcTrace)
Q_DECLARE_LOGGING_CATEGORY(lcCheck)

// CLOCK_MONOTONIC now in nanoseconds: comparable with the kernel's and other programs' times.
std::int64_t MonotonicNs();

}  // namespace quorix
