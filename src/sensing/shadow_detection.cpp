/*
 * Walks each sensor's profile from the top pixel down, gathers neighbouring dark pixels into runs
 * and stores their edges in pairs.
 */
#include "sensing/shadow_detection.h"

#include <cstddef>

namespace quorix {

void FindShadowsSide(const std::int32_t* profile, const std::int32_t* reference, ShadowList& out) {
  out.fill(0);
  const auto dark = [profile, reference](int p) { return profile[p] < reference[p]; };
  std::size_t n = 0;
  int p = SHADOW_SCAN_TOP;
  while (p >= 0) {
    if (!dark(p)) {
      --p;
      continue;
    }
    const int end = p;
    int start = p;
    while (start > 0 && dark(start - 1)) {
      --start;
    }
    // A lone dark pixel has end equal to start and is dropped; pixels 40 and 41 give a difference
    // of 1 and are kept.
    if (end - start >= 1) {
      out[n] = start;
      out[n + 1] = end;
      n += 2;
      if (n >= 2 * MAX_FOUND_SPANS) {
        return;
      }
    }
    p = start - 1;
  }
}

void FindShadows(const SensorFrame& frame, ShadowList& left, ShadowList& right) {
  FindShadowsSide(frame.profileLeft.data(), frame.referenceLeft.data(), left);
  FindShadowsSide(frame.profileRight.data(), frame.referenceRight.data(), right);
}

}  // namespace quorix
