/*
 * Copies a verification result into the record's form, gathering its parallel per-cross arrays
 * into one list entry for each cross, in index order.
 */
#include "app/dialog/verification_record.h"

namespace quorix {

RecordVerification ToRecordVerification(const VerificationResult& result) {
  RecordVerification out;
  out.tolerancePx = result.tolerancePx;
  out.pass = result.pass;
  out.meanPx = result.meanPx;
  out.worstPx = result.worstPx;
  out.desktopMovesTouch = result.desktopMovesTouch;
  out.misclicks = result.misclicks;
  for (std::size_t k = 0; k < VERIFICATION_CROSSES; ++k) {
    RecordCross cross;
    cross.target = {result.crosses[k].x, result.crosses[k].y};
    cross.desktop = {result.desktop[k].x, result.desktop[k].y};
    const ScreenPointD& predicted =
        result.hasPredicted[k] ? result.predicted[k] : result.desktop[k];
    cross.predicted = {predicted.x, predicted.y};
    cross.errorPx = result.errorPx[k];
    cross.reached = result.reached[k];
    // A cross that was not reached gets no millimetre error even when hasMm is set; errorMm then
    // stays as RecordCross starts it.
    if (result.hasMm && cross.reached) {
      cross.errorMm = result.errorMm[k];
    }
    out.crosses.push_back(cross);
  }
  return out;
}

}  // namespace quorix
