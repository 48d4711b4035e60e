/*
 * Replays recorded reads into a sink by comparing the frames due at the caller's clock with the
 * frames already counted. Play sets the pace, and PlayFrame walks the runs until a read closes the
 * frame.
 */
#include "app/sensor_view/recording_player.h"

#include <algorithm>

namespace quorix {
namespace {

constexpr std::uint8_t LAST_RIGHT_PROFILE_KIND = 65;

bool EndsFrame(const RecordedRead& read) {
  return read.length == REPORT_SIZE &&
         (read.bytes[1] == LAST_RIGHT_PROFILE_KIND || read.bytes[1] == SHADOW_REPORT_KIND);
}

}  // namespace

void RecordingPlayer::Restart() {
  m_runIndex = 0;
  m_runDone = 0;
  m_readsPlayed = 0;
  m_framesPlayed = 0;
}

std::uint64_t RecordingPlayer::Play(std::int64_t elapsedMs, const ReportSink& sink) {
  // The first frame is due at once: 0 ms gives 1, 25 ms gives 3.
  const auto due =
      static_cast<std::uint64_t>(std::max<std::int64_t>(elapsedMs, 0) / RECORDING_FRAME_MS) + 1;
  std::uint64_t frames = 0;
  // At 1000 ms with none played, 101 are due: ten play, then the counter jumps to 91. Time is
  // forgiven, no read is skipped.
  while (m_framesPlayed < due && frames < MAX_FRAMES_PER_TICK && !Done()) {
    PlayFrame(sink);
    ++m_framesPlayed;
    ++frames;
  }
  // A tick far behind does not try to catch up.
  m_framesPlayed =
      std::max(m_framesPlayed, due > MAX_FRAMES_PER_TICK ? due - MAX_FRAMES_PER_TICK : 0);
  return frames;
}

void RecordingPlayer::PlayFrame(const ReportSink& sink) {
  for (int n = 0; n < MAX_READS_PER_FRAME && !Done(); ++n) {
    const RecordedRead& read = m_recording.reads[m_runIndex];
    sink(read.bytes.data(), read.length);
    ++m_readsPlayed;
    if (++m_runDone == read.count) {
      m_runDone = 0;
      ++m_runIndex;
    }
    if (EndsFrame(read)) {
      break;
    }
  }
}

}  // namespace quorix
