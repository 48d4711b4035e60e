/*
 * Builds a record file sink whose facts come from the replay rather than the machine, and which
 * observes itself so that each stored record also gives a transcript line.
 */
#include "replay_records.h"

#include <cstdio>

namespace quorix::replay {

namespace {

// Says each record stored in the transcript.
class TranscriptRecordSink : public RecordFileSink, private IRecordObserver {
 public:
  TranscriptRecordSink(const std::string& directory, RecordFacts facts, std::ostream& out)
      : RecordFileSink(directory, std::move(facts)), m_out(out) {
    AddObserver(*this);
  }

 private:
  bool RecordStored(const ServiceRecord&, const std::string& path, std::string&) override {
    m_out << "record " << path << '\n';
    return true;
  }

  std::ostream& m_out;
};

}  // namespace

std::unique_ptr<RecordFileSink> MakeReplayRecordSink(const std::string& directory,
                                                     const Environment& env, std::ostream& out) {
  // Shared, so that copies of the clock function advance one counter instead of each restarting at
  // zero.
  auto seconds = std::make_shared<int>(0);
  auto clock = [seconds] {
    // Each call takes one second: the first gives 00:00:00, and a count of 3661 gives 01:01:01.
    // After 86400 calls the time wraps while the date stays.
    const int s = (*seconds)++;
    char text[32];
    std::snprintf(text, sizeof text, "2026-01-01T%02d:%02d:%02dZ", (s / 3600) % 24, (s / 60) % 60,
                  s % 60);
    return std::string(text);
  };
  // Reads env when called, so a later change of screen size shows in later records; env must
  // outlive the sink.
  auto screen = [&env] {
    return RecordScreen{"virtual", env.screenWidth, env.screenHeight, 0, 0, 1.0};
  };
  return std::make_unique<TranscriptRecordSink>(directory,
                                                RecordFacts{clock, "quorix-replay", screen}, out);
}

}  // namespace quorix::replay
