// The `records DIR` directive: the dialog's service records go to DIR, each announced with a
// `record PATH` line. The replay's clock starts at 2026-01-01T00:00:00Z and moves on one second
// per record, the host is "quorix-replay" and the screen "virtual" of the scene's size, so the
// same script always writes the same records.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "platform/records/record_file_sink.h"
#include "scripted_platform.h"

namespace quorix::replay {

std::unique_ptr<RecordFileSink> MakeReplayRecordSink(const std::string& directory,
                                                     const Environment& env, std::ostream& out);

}  // namespace quorix::replay
