// A verification carried out with a finger on the realistic virtual panel: the finger is held on
// the cross shown, every report of those frames goes to the dialog, the panel's calibrated output
// (its touch interface) plays the desktop, and the dialog's latest touch carried by the stored
// sets is the predicted point. For quorix-replay and the end-to-end tests.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "base/coefficient_set.h"
#include "base/touch_points.h"
#include "screen/verification.h"
#include "sim/panel_device.h"

namespace quorix::sim {

// Frames the finger is held on a cross, then one frame lifted.
inline constexpr int VERIFICATION_HOLD_FRAMES = 20;

enum class CrossOutcome { Taken, Misclick, Unseen };

struct CrossTouch {
  std::size_t cross = 0;  // the cross that was shown
  ScreenPointD at;        // where the finger was held
  CrossOutcome outcome = CrossOutcome::Unseen;
  VerificationTouch touch;  // desktop point valid unless Unseen
};

class FingerVerification {
 public:
  using Feed = std::function<void(const Report&)>;
  using Latest = std::function<TouchSample()>;

  // sets: the quadrant sets just stored, or none (no prediction: the desktop point judges
  // misclicks). feed hands one report to the dialog; latest reads its latest touches.
  FingerVerification(PanelDevice& panel, int width, int height, double tolerancePx,
                     std::optional<std::array<CoefficientSet, 4>> sets, Feed feed, Latest latest);

  // Holds a finger at `at` (by default the cross shown) and lifts it.
  CrossTouch TouchCross(std::optional<ScreenPointD> at = std::nullopt);
  const Verification& State() const { return m_verification; }

 private:
  void Hold(std::span<const PointD> fingers, int frames);

  PanelDevice& m_panel;
  int m_width;
  int m_height;
  std::optional<std::array<CoefficientSet, 4>> m_sets;
  Feed m_feed;
  Latest m_latest;
  Verification m_verification;
  std::vector<Report> m_frame;
};

}  // namespace quorix::sim
