// The pace of a recording played offline: one frame every 10 ms of the clock, a frame ending with
// the last right profile report or a shadow report (or after 200 other reads), at most ten frames
// per tick however late it is, and nothing more after the end until played again.
#include "app/sensor_view/recording_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/report_format.h"

namespace quorix {
namespace {

RecordedRead Read(std::uint8_t kind, std::uint64_t count = 1, std::size_t length = REPORT_SIZE) {
  RecordedRead read;
  read.bytes[1] = kind;
  read.bytes[2] = static_cast<std::uint8_t>(count);  // tells runs apart
  read.length = length;
  read.count = count;
  return read;
}

// `frames` frames of the 66 profile reports (kinds 0 to 65).
std::vector<RecordedRead> ProfileFrames(int frames) {
  std::vector<RecordedRead> reads;
  for (int f = 0; f < frames; ++f) {
    for (int kind = 0; kind < 66; ++kind) {
      reads.push_back(Read(static_cast<std::uint8_t>(kind)));
    }
  }
  return reads;
}

// The reads as the panel sent them: every run spelt out.
std::vector<std::vector<std::uint8_t>> Spelt(const std::vector<RecordedRead>& reads) {
  std::vector<std::vector<std::uint8_t>> out;
  for (const RecordedRead& r : reads) {
    for (std::uint64_t k = 0; k < r.count; ++k) {
      out.emplace_back(r.bytes.begin(), r.bytes.begin() + r.length);
    }
  }
  return out;
}

struct PaceCase {
  std::string name;
  std::vector<RecordedRead> reads;
  std::vector<std::int64_t> ticks;  // milliseconds since the start, one per tick
  std::vector<std::size_t> played;  // reads played in all after each tick
  bool done;                        // after the last tick
};

TEST(RecordingPlayer, PlaysOneFrameEveryTenMillisecondsAndNeverMoreThanTenPerTick) {
  const std::vector<PaceCase> cases = {
      {"shadow reports: one a frame, one frame due at once and one per 10 ms",
       {Read(SHADOW_REPORT_KIND, 30)},
       {0, 5, 9, 10, 35},
       {1, 1, 1, 2, 4},
       false},
      {"profile reports: a frame ends with the last right one",
       ProfileFrames(3),
       {0, 10, 19, 20, 1000},
       {66, 132, 132, 198, 198},
       true},
      {"a late tick plays ten frames and stays at most ten behind",
       {Read(SHADOW_REPORT_KIND, 100)},
       {0, 500, 510, 520, 530},
       {1, 11, 21, 23, 24},
       false},
      {"reads that end no frame: 200 to a frame",
       {Read(SHADOW_REPORT_KIND, 450, 40)},
       {0, 10, 20},
       {200, 400, 450},
       true},
      {"a run of shadow reports after short reads",
       {Read(SHADOW_REPORT_KIND, 2, 40), Read(0x07, 1, 40), Read(SHADOW_REPORT_KIND, 3)},
       {0, 10, 20, 30},
       {4, 5, 6, 6},
       true},
      {"nothing to play", {}, {0, 10}, {0, 0}, true},
  };
  for (const PaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Recording recording;
    recording.reads = c.reads;
    RecordingPlayer player(recording);
    std::vector<std::vector<std::uint8_t>> got;
    const ReportSink sink = [&got](const std::uint8_t* data, std::size_t length) {
      got.emplace_back(data, data + length);
    };
    for (std::size_t t = 0; t < c.ticks.size(); ++t) {
      player.Play(c.ticks[t], sink);
      EXPECT_EQ(got.size(), c.played[t]) << "tick at " << c.ticks[t] << " ms";
      EXPECT_EQ(player.ReadsPlayed(), got.size());
    }
    EXPECT_EQ(player.Done(), c.done);
    // In the order the panel sent them, repeats spelt out.
    const auto all = Spelt(c.reads);
    ASSERT_LE(got.size(), all.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin()));
  }
}

TEST(RecordingPlayer, PlaysAgainFromTheStartAfterARestart) {
  Recording recording;
  recording.reads = ProfileFrames(2);
  RecordingPlayer player(recording);
  std::size_t reads = 0;
  const ReportSink count = [&reads](const std::uint8_t*, std::size_t) { ++reads; };
  EXPECT_EQ(player.Play(100, count), 2u);
  EXPECT_TRUE(player.Done());
  EXPECT_EQ(player.Play(200, count), 0u);
  player.Restart();
  EXPECT_FALSE(player.Done());
  EXPECT_EQ(player.ReadsPlayed(), 0u);
  EXPECT_EQ(player.Play(0, count), 1u);  // the time counts from the restart
  EXPECT_EQ(reads, 66u * 3);
}

}  // namespace
}  // namespace quorix
