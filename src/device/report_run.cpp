/*
 * Sends a paced run of reports, with one counter as next index and result: a refusal of report 3
 * returns 3.
 */
#include "device/report_run.h"

namespace quorix {

std::size_t SendReportRun(std::size_t count, const std::function<void(int ms)>& pause,
                          const std::function<bool(std::size_t k)>& send) {
  std::size_t accepted = 0;
  while (accepted < count) {
    pause(REPORT_RUN_PAUSE_MS);
    if (!send(accepted)) {
      break;
    }
    ++accepted;
  }
  return accepted;
}

}  // namespace quorix
