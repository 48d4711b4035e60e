// Plays a quorix-record recording at the pace the panel sent it, for the sensor view offline:
// one frame of reads every RECORDING_FRAME_MS of the clock. A frame ends with the last report of
// the right profile or with a shadow report (or after MAX_READS_PER_FRAME reads of anything
// else). A late tick plays at most MAX_FRAMES_PER_TICK frames and does not try to catch up on the
// rest. The clock is the caller's: the player is told the time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "app/sensor_view/recording.h"
#include "device/hid_link.h"

namespace quorix {

inline constexpr int RECORDING_FRAME_MS = 10;
inline constexpr std::uint64_t MAX_FRAMES_PER_TICK = 10;
inline constexpr int MAX_READS_PER_FRAME = 200;

class RecordingPlayer {
 public:
  explicit RecordingPlayer(Recording recording = {}) : m_recording(std::move(recording)) {}

  // Back to the first read; the time counts from 0 again.
  void Restart();
  // Hands the reads of the frames due `elapsedMs` after the start to `sink`, in order; returns
  // how many frames that was.
  std::uint64_t Play(std::int64_t elapsedMs, const ReportSink& sink);

  bool Done() const { return m_runIndex == m_recording.reads.size(); }
  std::uint64_t ReadsPlayed() const { return m_readsPlayed; }
  const Recording& Source() const { return m_recording; }

 private:
  void PlayFrame(const ReportSink& sink);

  Recording m_recording;
  std::size_t m_runIndex = 0;       // the run of reads being played
  std::uint64_t m_runDone = 0;      // reads of that run played
  std::uint64_t m_readsPlayed = 0;  // reads played in all
  std::uint64_t m_framesPlayed = 0;
};

}  // namespace quorix
