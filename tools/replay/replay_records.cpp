#include "replay_records.h"

#include <cstdio>

namespace quorix::replay {

std::unique_ptr<RecordFileSink> MakeReplayRecordSink(const std::string& directory,
                                                     const Environment& env, std::ostream& out) {
  auto seconds = std::make_shared<int>(0);
  auto clock = [seconds] {
    const int s = (*seconds)++;
    char text[32];
    std::snprintf(text, sizeof text, "2026-01-01T%02d:%02d:%02dZ", (s / 3600) % 24, (s / 60) % 60,
                  s % 60);
    return std::string(text);
  };
  auto screen = [&env] {
    return RecordScreen{"virtual", env.screenWidth, env.screenHeight, 0, 0, 1.0};
  };
  auto sink =
      std::make_unique<RecordFileSink>(directory, RecordFacts{clock, "quorix-replay", screen});
  sink->stored = [&out](const std::string& path) { out << "record " << path << '\n'; };
  return sink;
}

}  // namespace quorix::replay
