// The finger on the targets of a guided procedure, one target after another.
//
// The user holds a finger on the current target; the frame after RECORD_HOLD_FRAMES counted
// frames records it. Only frames with exactly one touch count. A frame without touch after a
// recording moves the procedure on to its next target; a recording of the last target ends the
// procedure at once, with the finger still down. A lift before the recording keeps the count, so
// short touches on one target add up; frames with two touches neither count nor move on; a finger
// left down after a recording is recorded again, into the same target, every
// RECORD_HOLD_FRAMES + 1 frames.
//
// The procedures share one finger: a procedure that takes over forgets what another one counted
// (Release).
#pragma once

#include <cstdint>

namespace quorix {

// Counted frames a target must be held before it is recorded (the 51st records).
inline constexpr std::int32_t RECORD_HOLD_FRAMES = 50;

// Where a step command (the button of a procedure, pressed instead of a touch) takes the current
// target of a procedure whose targets are 0 .. last: on to the next one, on to the last one, or a
// fresh start before the first start (-1) and at the last target. Any other target: nothing.
enum class StepMove : std::uint8_t { None, Next, Last, Restart };

constexpr StepMove MoveOfStep(std::int32_t target, std::int32_t last) {
  if (target >= 0 && target <= last - 2) {
    return StepMove::Next;
  }
  if (target == last - 1) {
    return StepMove::Last;
  }
  if (target == last || target == -1) {
    return StepMove::Restart;
  }
  return StepMove::None;
}

class TargetRun {
 public:
  // What a frame asks of the procedure.
  enum class Step : std::uint8_t {
    None,      // nothing: the frame counted toward the hold, or did not count
    Recorded,  // record the touch for the current target
    Done,      // record the touch for the last target; the procedure ends
    Advance,   // the finger left a recorded target that is not the last: go on to the next
  };

  // One frame with `touches` touches; `last` tells whether the current target is the last one.
  // A procedure that sees its target its own way passes 1 for a frame that shows the finger on
  // the target, 0 for one that shows the finger lifted and 2 for any other.
  Step Frame(int touches, bool last);

  // Forgets the count and the recording: a new target, or another procedure takes the finger.
  void Release() {
    m_holdFrames = 0;
    m_recorded = false;
  }

  // True from a recording until the finger leaves (or Release).
  bool Recorded() const { return m_recorded; }
  // Counted frames toward the next recording.
  std::int32_t HoldFrames() const { return m_holdFrames; }

  friend bool operator==(const TargetRun&, const TargetRun&) = default;

 private:
  std::int32_t m_holdFrames = 0;
  bool m_recorded = false;
};

}  // namespace quorix
