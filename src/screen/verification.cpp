/*
 * Runs a check in which five crosses are touched in turn, and sums up how far off the touches
 * were. Touch and Unreached judge one touch against the current cross: they either count a
 * misclick and stay, or store the outcome and move on. After the fifth cross Finish works out the
 * means, the worst errors and the verdict, so those fields keep their defaults until the state is
 * Finished.
 */
#include "screen/verification.h"

#include <algorithm>
#include <cmath>

#include "calibration/quadrant_apply.h"
#include "calibration/quadrant_solve.h"
#include "screen/target_layout.h"

namespace quorix {

double Distance(ScreenPointD a, ScreenPointD b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

VerificationCrossList VerificationCrosses(int width, int height) {
  const double w = width;
  const double h = height;
  // The nine targets sit at the margins and halves, the quadrant centres at the quarters; the top
  // cross lies midway between the top targets' row and the upper centres' row.
  const double top = (CALIBRATION_TARGET_MARGIN + h / 4) / 2;
  // On 1920 x 1080 the second cross lies at (960, 155), from (40 + 270) / 2.
  return {{{w / 4, h / 4},
           {w / 2, top},
           {3 * w / 4, h / 4},
           {3 * w / 4, 3 * h / 4},
           {w / 4, 3 * h / 4}}};
}

ScreenPointD PredictScreenPoint(const std::array<CoefficientSet, 4>& sets, double panelX,
                                double panelY, int width, int height) {
  const MappedPoint q = ApplyQuadrantMappings(sets, panelX, panelY);
  return {q.x * width / REFERENCE_MAX_X, q.y * height / REFERENCE_MAX_Y};
}

Verification::Verification(int width, int height, double tolerancePx, double mmPerPixelX,
                           double mmPerPixelY)
    : m_misclickPx(MISCLICK_SHARE_OF_DIAGONAL * std::hypot(width, height)),
      m_mmPerPixelX(mmPerPixelX),
      m_mmPerPixelY(mmPerPixelY) {
  m_result.screenWidth = width;
  m_result.screenHeight = height;
  m_result.crosses = VerificationCrosses(width, height);
  m_result.tolerancePx = tolerancePx;
  // An error in millimetres combines both axes, so one missing size turns it off for both.
  m_result.hasMm = mmPerPixelX > 0.0 && mmPerPixelY > 0.0;
}

ScreenPointD Verification::Cross() const {
  // Once finished, m_cross is one past the last cross, hence the fallback to (0, 0).
  return m_cross < VERIFICATION_CROSSES ? m_result.crosses[m_cross] : ScreenPointD{};
}

TouchVerdict Verification::Touch(const VerificationTouch& touch) {
  if (m_state != VerificationState::ShowingCross) {
    return TouchVerdict::Ignored;
  }
  const ScreenPointD cross = m_result.crosses[m_cross];
  const ScreenPointD judged = touch.hasPredicted ? touch.predicted : touch.desktop;
  // On 1920 x 1080 the limit is about 220 pixels.
  if (Distance(judged, cross) > m_misclickPx) {
    ++m_result.misclicks;
    return TouchVerdict::Misclick;
  }
  m_result.desktop[m_cross] = touch.desktop;
  m_result.predicted[m_cross] = touch.predicted;
  m_result.hasPredicted[m_cross] = touch.hasPredicted;
  // Measured from the desktop point even when the prediction judged the touch, so a touch the
  // desktop moved is taken but shows its full error.
  m_result.errorPx[m_cross] = Distance(touch.desktop, cross);
  if (m_result.hasMm) {
    m_result.errorMm[m_cross] = std::hypot((touch.desktop.x - cross.x) * m_mmPerPixelX,
                                           (touch.desktop.y - cross.y) * m_mmPerPixelY);
  }
  if (++m_cross == VERIFICATION_CROSSES) {
    Finish();
  }
  return TouchVerdict::Taken;
}

TouchVerdict Verification::Unreached(ScreenPointD predicted) {
  if (m_state != VerificationState::ShowingCross) {
    return TouchVerdict::Ignored;
  }
  if (Distance(predicted, m_result.crosses[m_cross]) > m_misclickPx) {
    ++m_result.misclicks;
    return TouchVerdict::Misclick;
  }
  m_result.predicted[m_cross] = predicted;
  m_result.hasPredicted[m_cross] = true;
  // The errors of this cross stay 0; without this mark Finish would average them in as a perfect
  // touch.
  m_result.reached[m_cross] = false;
  ++m_result.unreached;
  if (++m_cross == VERIFICATION_CROSSES) {
    Finish();
  }
  return TouchVerdict::Taken;
}

void Verification::Cancel() {
  if (m_state == VerificationState::ShowingCross) {
    m_state = VerificationState::Cancelled;
  }
}

void Verification::Finish() {
  VerificationResult& r = m_result;
  double sumPx = 0.0;
  double sumMm = 0.0;
  int reached = 0;
  for (std::size_t k = 0; k < VERIFICATION_CROSSES; ++k) {
    if (!r.reached[k]) {
      continue;
    }
    ++reached;
    sumPx += r.errorPx[k];
    sumMm += r.errorMm[k];
    r.worstPx = std::max(r.worstPx, r.errorPx[k]);
    r.worstMm = std::max(r.worstMm, r.errorMm[k]);
    if (r.hasPredicted[k] && Distance(r.desktop[k], r.predicted[k]) > r.tolerancePx) {
      r.desktopMovesTouch = true;
    }
  }
  // With no cross reached the means stay 0 instead of becoming NaN.
  if (reached > 0) {
    r.meanPx = sumPx / reached;
    r.meanMm = sumMm / reached;
  }
  // A touch that never reached the check's screen is the desktop moving it, farther than any
  // tolerance.
  if (r.unreached > 0) {
    r.desktopMovesTouch = true;
  }
  // The worst cross decides, not the mean, and an error equal to the tolerance passes. worstPx
  // stays 0 when no cross was reached, so the unreached count has to be tested as well.
  r.pass = r.unreached == 0 && r.worstPx <= r.tolerancePx;
  m_state = VerificationState::Finished;
}

}  // namespace quorix
