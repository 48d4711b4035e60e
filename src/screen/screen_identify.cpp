/*
 * Moves a prompt from screen to screen until a touch picks the one showing it or the search is
 * given up. Start and ScreensChanged begin a round, Tick advances it, Touches and Escape end it.
 * Picked and Abandoned are final: in them all of these calls return None.
 */
#include "screen/screen_identify.h"

namespace quorix {

IdentifyAction ScreenIdentify::Start(int screenCount, std::int64_t nowMs, std::uint64_t lastFrame) {
  m_lastFrame = lastFrame;
  return ScreensChanged(screenCount, nowMs);
}

IdentifyAction ScreenIdentify::ScreensChanged(int screenCount, std::int64_t nowMs) {
  if (m_state == IdentifyState::Picked || m_state == IdentifyState::Abandoned) {
    return IdentifyAction::None;
  }
  m_screens = screenCount;
  // Showing is thus entered only with at least one screen, which keeps the modulo in Tick from
  // dividing by zero.
  if (screenCount <= 0) {
    m_state = IdentifyState::Abandoned;
    m_screen = -1;
    return IdentifyAction::GiveUp;
  }
  m_state = IdentifyState::Showing;
  m_screen = 0;
  m_shownAt = nowMs;
  return IdentifyAction::ShowPrompt;
}

IdentifyAction ScreenIdentify::Tick(std::int64_t nowMs) {
  if (m_state != IdentifyState::Showing || nowMs - m_shownAt < IDENTIFY_SHOW_MS) {
    return IdentifyAction::None;
  }
  // A late tick moves on by one screen only: every screen shows the prompt in turn.
  m_screen = (m_screen + 1) % m_screens;
  // The turn counts from this tick: if a prompt shown at 0 moves on at 3500, the next one stays
  // until 6500.
  m_shownAt = nowMs;
  return IdentifyAction::ShowPrompt;
}

IdentifyAction ScreenIdentify::Touches(std::uint64_t frame, std::int32_t count) {
  if (m_state != IdentifyState::Showing || frame == m_lastFrame) {
    return IdentifyAction::None;
  }
  // An empty frame is marked as seen too, so the same frame number cannot pick later.
  m_lastFrame = frame;
  if (count <= 0) {
    return IdentifyAction::None;
  }
  m_state = IdentifyState::Picked;
  return IdentifyAction::Pick;
}

IdentifyAction ScreenIdentify::Escape() {
  if (m_state != IdentifyState::Showing) {
    return IdentifyAction::None;
  }
  m_state = IdentifyState::Abandoned;
  m_screen = -1;
  return IdentifyAction::GiveUp;
}

std::int64_t ScreenIdentify::MsLeft(std::int64_t nowMs) const {
  if (m_state != IdentifyState::Showing) {
    return 0;
  }
  const std::int64_t left = m_shownAt + IDENTIFY_SHOW_MS - nowMs;
  return left > 0 ? left : 0;
}

}  // namespace quorix
