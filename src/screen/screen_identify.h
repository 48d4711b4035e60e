// Identify by touch: which of several screens is the panel's. Each screen in turn shows a
// prompt for a few seconds, round and round; the first frame in which the panel itself reports
// a touch while a screen shows the prompt picks that screen. Esc abandons the search.
//
// A pure state machine: the caller feeds it the time and the panel's latest touch frame and
// does what the returned action says (show the prompt on a screen, pick one, give up). It reads
// no clock and keeps no timer of its own.
#pragma once

#include <cstdint>

namespace quorix {

// How long one screen shows the prompt before the next takes over.
inline constexpr std::int64_t IDENTIFY_SHOW_MS = 3000;

enum class IdentifyState : std::uint8_t {
  Idle,       // not started
  Showing,    // a screen shows the prompt
  Picked,     // a touch picked the screen that showed the prompt
  Abandoned,  // Esc, or no screen to show it on
};

enum class IdentifyAction : std::uint8_t {
  None,        // nothing changes
  ShowPrompt,  // move the prompt to Showing() (it shows on no other screen)
  Pick,        // Picked() is the panel's screen: hide the prompt
  GiveUp,      // hide the prompt, nothing is picked
};

class ScreenIdentify {
 public:
  // Starts with the first screen. lastFrame: the panel's touch frame counter now, so that a
  // frame handled before the start picks nothing.
  IdentifyAction Start(int screenCount, std::int64_t nowMs, std::uint64_t lastFrame);
  // The time now: past IDENTIFY_SHOW_MS the next screen (after the last, the first) shows it.
  IdentifyAction Tick(std::int64_t nowMs);
  // The panel's latest frame: a new frame with at least one touch picks the screen that shows
  // the prompt.
  IdentifyAction Touches(std::uint64_t frame, std::int32_t count);
  IdentifyAction Escape();
  // The screens changed while searching (one unplugged, say): it starts again with the first.
  IdentifyAction ScreensChanged(int screenCount, std::int64_t nowMs);

  IdentifyState State() const { return m_state; }
  // The screen that shows the prompt (Showing), or the one picked (Picked); -1 otherwise.
  int Showing() const { return m_state == IdentifyState::Showing ? m_screen : -1; }
  int Picked() const { return m_state == IdentifyState::Picked ? m_screen : -1; }
  // The last touch frame it was fed (the one that picked, once Picked).
  std::uint64_t LastFrame() const { return m_lastFrame; }
  // Milliseconds until the prompt moves on (for the caller's timer); 0 when not showing.
  std::int64_t MsLeft(std::int64_t nowMs) const;

 private:
  IdentifyState m_state = IdentifyState::Idle;
  int m_screens = 0;
  int m_screen = -1;
  std::int64_t m_shownAt = 0;
  std::uint64_t m_lastFrame = 0;
};

}  // namespace quorix
