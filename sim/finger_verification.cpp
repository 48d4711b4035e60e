/*
 * Plays one verification touch at a time against the virtual panel. Frames with the finger down go
 * report by report to the feed callback, then the panel's own output and the latest callback's
 * sample are combined into one touch for the verification to judge. The panel is held by reference
 * and must outlive this object.
 */
#include "sim/finger_verification.h"

#include <utility>

namespace quorix::sim {

FingerVerification::FingerVerification(PanelDevice& panel, int width, int height,
                                       double tolerancePx,
                                       std::optional<std::array<CoefficientSet, 4>> sets, Feed feed,
                                       Latest latest)
    : m_panel(panel),
      m_width(width),
      m_height(height),
      m_sets(std::move(sets)),
      m_feed(std::move(feed)),
      m_latest(std::move(latest)),
      m_verification(width, height, tolerancePx) {}

// An empty span means no finger, which is how TouchCross lifts it.
void FingerVerification::Hold(std::span<const PointD> fingers, int frames) {
  m_panel.SetScreenTouches(fingers, m_width, m_height);
  for (int k = 0; k < frames; ++k) {
    m_panel.NextFrame(m_frame);
    for (const Report& report : m_frame) {
      m_feed(report);
    }
  }
}

CrossTouch FingerVerification::TouchCross(std::optional<ScreenPointD> at) {
  CrossTouch out;
  out.cross = m_verification.CrossIndex();
  out.at = at.value_or(m_verification.Cross());
  const PointD finger{out.at.x, out.at.y};
  Hold(std::span(&finger, 1), VERIFICATION_HOLD_FRAMES);
  // The probe and the latest sample are both taken while the finger is still down; after the
  // lifting frame below they would describe an empty panel.
  const TouchOutput desktop = m_panel.Probe(finger.x, finger.y, m_width, m_height);
  const TouchSample sample = m_latest();
  Hold({}, 1);
  // The finger is already lifted here, and the verification is not told of the touch, so its state
  // stays as it was and the outcome remains Unseen.
  if (desktop.state != OutputState::Reported) {
    return out;
  }
  out.touch.desktop = {desktop.screen.x, desktop.screen.y};
  if (m_sets && sample.count >= 1) {
    out.touch.hasPredicted = true;
    out.touch.predicted =
        PredictScreenPoint(*m_sets, sample.points.x1, sample.points.y1, m_width, m_height);
  }
  out.outcome = m_verification.Touch(out.touch) == TouchVerdict::Taken ? CrossOutcome::Taken
                                                                       : CrossOutcome::Misclick;
  return out;
}

}  // namespace quorix::sim
