// Feeds arbitrary byte strings, cut into reads of varying length, through the reader's report
// step and shadow detection on one frame that lives across inputs, as the reader's frame does.
//
// Input layout, repeated until the data runs out: one control byte, then the read's bytes.
//   control 0xFF          start a reference build (both countdowns to 5), no read
//   control bit 7 clear   a full 65-byte read
//   otherwise             a read of (control & 0x7F) bytes: short, empty or too long

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/report_format.h"
#include "base/sensor_frame.h"
#include "base/shadow_list.h"
#include "device/input_report.h"
#include "sensing/reference_build.h"
#include "sensing/shadow_detection.h"

namespace {

using namespace quorix;

struct ReaderState {
  SensorFrame frame;
  ShadowList shadowLeft{};
  ShadowList shadowRight{};
  PanelParameters panel;
};

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

void CheckProfile(const ProfileArray& profile) {
  for (std::size_t p = 0; p < PROFILE_PIXELS; ++p) {
    Check(profile[p] >= 0 && profile[p] <= 32767);
  }
  for (std::size_t p = PROFILE_PIXELS; p < PROFILE_CAPACITY; ++p) {
    Check(profile[p] == 0);
  }
}

// What shadow detection promises: at most five spans, start < end, highest first, rest 0.
void CheckFoundSpans(const ShadowList& list) {
  std::size_t used = 0;
  while (used < 2 * MAX_FOUND_SPANS && list[used + 1] != 0) {
    Check(list[used] < list[used + 1]);
    Check(list[used] >= 0 && list[used + 1] <= PROFILE_PIXELS - 1);
    if (used > 0) {
      Check(list[used + 1] < list[used - 1]);
    }
    used += 2;
  }
  for (std::size_t i = used; i < list.size(); ++i) {
    Check(list[i] == 0);
  }
  const int count = CountShadowSpans(list);
  Check(count >= 0 && count <= 4);
}

void ExerciseSort(const ShadowList& list) {
  ShadowList copy = list;
  const int n = CountShadowSpans(copy);
  SortShadowList(copy, n, SortOrder::Ascending);
  SortShadowList(copy, n, SortOrder::Descending);
  // Whatever count a caller passes, the sort stays inside the list.
  SortShadowList(copy, static_cast<int>(list[0] & 0x1F) - 4, SortOrder::Ascending);
}

void Step(ReaderState& state, const std::uint8_t* data, std::size_t length) {
  const FrameEvent event = AssembleInputReport(state.frame, data, length, state.shadowLeft,
                                               state.shadowRight, state.panel);
  switch (event) {
    case FrameEvent::LeftComplete:
    case FrameEvent::RightComplete:
      Check(state.frame.referenceCountLeft <= 0 && state.frame.referenceCountRight <= 0);
      CheckProfile(state.frame.profileLeft);
      CheckProfile(state.frame.profileRight);
      FindShadows(state.frame, state.shadowLeft, state.shadowRight);
      CheckFoundSpans(state.shadowLeft);
      CheckFoundSpans(state.shadowRight);
      ExerciseSort(state.shadowLeft);
      ExerciseSort(state.shadowRight);
      break;
    case FrameEvent::ShadowReport:
      Check(length == REPORT_SIZE);
      ExerciseSort(state.shadowLeft);
      ExerciseSort(state.shadowRight);
      break;
    case FrameEvent::None:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ReaderState state;
  // Each read gets a buffer of exactly its length, so any access past it is reported.
  static std::vector<std::uint8_t> read;
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t control = data[at++];
    if (control == 0xFF) {
      StartReferenceBuild(state.frame);
      continue;
    }
    const std::size_t wanted = (control & 0x80) == 0 ? REPORT_SIZE : control & 0x7Fu;
    const std::size_t length = wanted < size - at ? wanted : size - at;
    read.assign(data + at, data + at + length);
    read.shrink_to_fit();
    at += length;
    Step(state, length == 0 ? nullptr : read.data(), length);
  }
  return 0;
}
