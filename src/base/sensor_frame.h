// The reader's storage for both sensors: assembly buffers, latest profiles and reference
// (threshold) profiles, with the countdowns of a reference build.
#pragma once

#include <array>
#include <cstdint>

#include "base/report_format.h"

namespace quorix {

enum class Side { Left, Right };

using ProfileArray = std::array<std::int32_t, PROFILE_CAPACITY>;

struct SensorFrame {
  // Assembly buffers: elements 0 .. 1022 are written by the 33 profile reports of a side.
  ProfileArray rawLeft;
  ProfileArray rawRight;
  // Latest complete profiles: elements 0 .. 999 are replaced when a side completes.
  ProfileArray profileLeft;
  ProfileArray profileRight;
  // Per-pixel thresholds; running sums while a reference build is counting down.
  ProfileArray referenceLeft;
  ProfileArray referenceRight;
  // Frames of each side still to be added to its reference.
  std::int32_t referenceCountLeft;
  std::int32_t referenceCountRight;

  // Start-up contents: raw 10 / 20 and profiles 100 / 200 on pixels 0 .. 999, everything else 0.
  SensorFrame();

  ProfileArray& Raw(Side side) { return side == Side::Left ? rawLeft : rawRight; }
  const ProfileArray& Raw(Side side) const { return side == Side::Left ? rawLeft : rawRight; }
  ProfileArray& Profile(Side side) { return side == Side::Left ? profileLeft : profileRight; }
  const ProfileArray& Profile(Side side) const {
    return side == Side::Left ? profileLeft : profileRight;
  }
  ProfileArray& Reference(Side side) { return side == Side::Left ? referenceLeft : referenceRight; }
  const ProfileArray& Reference(Side side) const {
    return side == Side::Left ? referenceLeft : referenceRight;
  }
  std::int32_t& ReferenceCount(Side side) {
    return side == Side::Left ? referenceCountLeft : referenceCountRight;
  }
  std::int32_t ReferenceCount(Side side) const {
    return side == Side::Left ? referenceCountLeft : referenceCountRight;
  }

  friend bool operator==(const SensorFrame&, const SensorFrame&) = default;
};

}  // namespace quorix
