/*
 * Defines the logging categories, which let messages through from info level up unless rules say
 * otherwise, and reads the monotonic clock as one nanosecond count.
 */
#include "platform/qt/common/log_categories.h"

#include <time.h>

namespace quorix {

Q_LOGGING_CATEGORY(lcTouch, "quorix.touch", QtInfoMsg)
Q_LOGGING_CATEGORY(lcScreens, "quorix.screens", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTrace, "quorix.trace", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCheck, "quorix.check", QtInfoMsg)

std::int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace quorix
