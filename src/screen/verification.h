// Verification after a nine-point run: five crosses that none of the nine targets covers, a touch
// on each, and how far the desktop put each touch from its cross. Each touch carries two points:
// where the desktop put it (the event the window received, the whole chain from the panel through
// the system) and where the panel's own touch lands with the sets just stored. They tell apart a
// calibration that is off from a desktop that moves the touch after the panel.
#pragma once

#include <array>
#include <cstddef>

#include "base/coefficient_set.h"

namespace quorix {

inline constexpr std::size_t VERIFICATION_CROSSES = 5;
// A cross passes when the desktop puts its touch this close, in screen pixels.
inline constexpr double DEFAULT_VERIFICATION_TOLERANCE = 12.0;
// A touch farther from its cross than this share of the screen's diagonal is a misclick.
inline constexpr double MISCLICK_SHARE_OF_DIAGONAL = 0.10;

struct ScreenPointD {
  double x = 0.0;
  double y = 0.0;
  friend bool operator==(const ScreenPointD&, const ScreenPointD&) = default;
};

double Distance(ScreenPointD a, ScreenPointD b);

using VerificationCrossList = std::array<ScreenPointD, VERIFICATION_CROSSES>;

// The crosses for a width x height screen, in the order they are shown: the upper-left quadrant's
// centre, one near the top edge midway between the sensors (where their rays cross at the
// flattest angle), the upper-right, lower-right and lower-left quadrants' centres.
VerificationCrossList VerificationCrosses(int width, int height);

// Where the panel's own touch (panel units) lands on a width x height screen with the four
// quadrant sets (top-left, top-right, bottom-left, bottom-right), as the panel reports it.
ScreenPointD PredictScreenPoint(const std::array<CoefficientSet, 4>& sets, double panelX,
                                double panelY, int width, int height);

struct VerificationTouch {
  ScreenPointD desktop;  // where the desktop put the touch
  bool hasPredicted = false;
  ScreenPointD predicted;  // where the panel's own touch lands with the stored sets
};

// Everything a verification found, plain enough for a record to take as it is.
struct VerificationResult {
  int screenWidth = 0;
  int screenHeight = 0;
  VerificationCrossList crosses{};
  std::array<ScreenPointD, VERIFICATION_CROSSES> desktop{};
  std::array<ScreenPointD, VERIFICATION_CROSSES> predicted{};
  std::array<bool, VERIFICATION_CROSSES> hasPredicted{};
  std::array<double, VERIFICATION_CROSSES> errorPx{};  // desktop point to cross
  // Whether the desktop delivered the cross's touch to the check's window at all; a cross it did
  // not has no desktop point and no error, and counts in no mean.
  std::array<bool, VERIFICATION_CROSSES> reached{true, true, true, true, true};
  static_assert(VERIFICATION_CROSSES == 5, "reached starts true for every cross");
  bool hasMm = false;  // the screen reported its physical size
  std::array<double, VERIFICATION_CROSSES> errorMm{};
  double meanPx = 0.0;  // over the crosses reached (0 when none was)
  double worstPx = 0.0;
  double meanMm = 0.0;
  double worstMm = 0.0;
  double tolerancePx = DEFAULT_VERIFICATION_TOLERANCE;
  bool pass = false;
  // For some cross the desktop point and the predicted one lie more than the tolerance apart:
  // the desktop moves the touch after the panel.
  bool desktopMovesTouch = false;
  int misclicks = 0;  // touches ignored as too far from their cross
  int unreached = 0;  // crosses whose touch the desktop put somewhere off the check's window
};

enum class VerificationState { ShowingCross, Finished, Cancelled };

enum class TouchVerdict {
  Taken,     // the cross is done; the next one (or the result) follows
  Misclick,  // too far from the cross: ignored, the cross stays
  Ignored    // the verification is over
};

class Verification {
 public:
  // mmPerPixelX/Y: the screen's physical size over its pixels; 0 when it reports none.
  Verification(int width, int height, double tolerancePx = DEFAULT_VERIFICATION_TOLERANCE,
               double mmPerPixelX = 0.0, double mmPerPixelY = 0.0);

  VerificationState State() const { return m_state; }
  // The cross shown now, counting from 0 (VERIFICATION_CROSSES once finished).
  std::size_t CrossIndex() const { return m_cross; }
  ScreenPointD Cross() const;
  const VerificationResult& Result() const { return m_result; }

  // A touch, lifted: taken for the cross shown, or ignored as a misclick. A misclick is judged
  // by the predicted point when there is one: the desktop may put every touch far away (the panel
  // mapped to another screen) while the finger is on the cross, and the run must still finish
  // and say so. Without a prediction the desktop point judges.
  TouchVerdict Touch(const VerificationTouch& touch);
  // The panel itself saw a touch land at `predicted`, but the desktop delivered no touch to the
  // check's window (it put the touch on another screen, or spread it over several): near the
  // cross, the cross is done without a desktop point, and the check can no longer pass; far from
  // it, a misclick.
  TouchVerdict Unreached(ScreenPointD predicted);
  void Cancel();

 private:
  void Finish();

  VerificationState m_state = VerificationState::ShowingCross;
  std::size_t m_cross = 0;
  double m_misclickPx;
  double m_mmPerPixelX;
  double m_mmPerPixelY;
  VerificationResult m_result;
};

}  // namespace quorix
