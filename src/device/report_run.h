// A run of output reports as the panel takes them: a pause of 100 ms before each report, and the
// run stops at the first report the panel refuses. The procedures' stores and the restore of a
// service record are such runs.
#pragma once

#include <cstddef>
#include <functional>

namespace quorix {

inline constexpr int REPORT_RUN_PAUSE_MS = 100;

// Sends reports 0 .. count - 1 in order with send(k), pause(REPORT_RUN_PAUSE_MS) before each, and
// stops after the first one send refuses. Returns how many were accepted.
std::size_t SendReportRun(std::size_t count, const std::function<void(int ms)>& pause,
                          const std::function<bool(std::size_t k)>& send);

}  // namespace quorix
