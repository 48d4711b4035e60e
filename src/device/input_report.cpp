/*
 * Sorts one read by its kind byte. Profile reports collect in the frame until a side is complete;
 * that side then feeds the reference build or its published profile, depending on the countdowns.
 * A shadow report bypasses the profiles and is decoded straight into the lists.
 */
#include "device/input_report.h"

#include <algorithm>
#include <span>

#include "base/report_format.h"
#include "device/profile_report.h"
#include "device/shadow_report.h"
#include "sensing/reference_build.h"

namespace quorix {

namespace {

// One side still counting holds back both, so a left side whose countdown has ended is not
// published while the right one runs.
bool Accumulating(const SensorFrame& frame) {
  return frame.referenceCountLeft > 0 || frame.referenceCountRight > 0;
}

FrameEvent PublishSide(SensorFrame& frame, Side side) {
  const ProfileArray& raw = frame.Raw(side);
  std::copy_n(raw.begin(), PROFILE_PIXELS, frame.Profile(side).begin());
  return side == Side::Left ? FrameEvent::LeftComplete : FrameEvent::RightComplete;
}

}  // namespace

FrameEvent AssembleInputReport(SensorFrame& frame, const std::uint8_t* data, std::size_t length,
                               ShadowList& shadowLeft, ShadowList& shadowRight,
                               PanelParameters& panel) {
  // Must come before the fixed-size span below, which assumes REPORT_SIZE readable bytes.
  if (data == nullptr || length != REPORT_SIZE) {
    return FrameEvent::None;
  }
  const std::span<const std::uint8_t, REPORT_SIZE> report(data, REPORT_SIZE);
  const bool accumulating = Accumulating(frame);
  const std::uint8_t kind = report[REPORT_KIND_BYTE];

  if (const auto slot = ProfileSlotOf(kind)) {
    if (!StoreProfileReport(frame, *slot, report)) {
      return FrameEvent::None;
    }
    if (accumulating) {
      AccumulateReference(frame, slot->side);
      return FrameEvent::None;
    }
    return PublishSide(frame, slot->side);
  }
  if (kind == SHADOW_REPORT_KIND && !accumulating) {
    DecodeShadowReport(report, shadowLeft, shadowRight, panel);
    return FrameEvent::ShadowReport;
  }
  return FrameEvent::None;
}

}  // namespace quorix
