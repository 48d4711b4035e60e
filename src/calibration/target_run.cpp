/*
 * Counts single-touch frames up to a recording, then waits for a frame without touch before it
 * asks for the next target.
 */
#include "calibration/target_run.h"

namespace quorix {

TargetRun::Step TargetRun::Frame(int touches, bool last) {
  if (touches == 1) {
    if (m_holdFrames < RECORD_HOLD_FRAMES) {
      ++m_holdFrames;
      return Step::None;
    }
    m_holdFrames = 0;
    m_recorded = true;
    return last ? Step::Done : Step::Recorded;
  }
  if (touches == 0 && m_recorded && !last) {
    Release();
    return Step::Advance;
  }
  return Step::None;
}

}  // namespace quorix
