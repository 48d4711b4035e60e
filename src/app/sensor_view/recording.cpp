/*
 * Turns a recording script into runs of identical reads, each stored once with its count.
 * ParseRecording cuts the text into lines and sorts them with the same helper that
 * ParseRecordingLine uses, so both judge a line alike. One large scratch directive serves the
 * whole script.
 */
#include "app/sensor_view/recording.h"

#include <algorithm>

#include "scenario/scenario_lexer.h"
#include "scenario/scenario_reader.h"

namespace quorix {
namespace {

// Reads one line with `scratch` (reused: it is large) as the format's reader sees it.
RecordingLine ReadRecordingLine(std::string_view line, scenario::Directive& scratch,
                                RecordedRead& out) {
  using K = scenario::DirectiveKind;
  switch (scenario::ReadLine(line, scratch)) {
    case scenario::LineStatus::Empty:
      return RecordingLine::Other;
    case scenario::LineStatus::Malformed:
      // Only what the panel sent matters here: another directive, malformed or not, is skipped.
      return scratch.kind == K::Report || scratch.kind == K::Repeat ? RecordingLine::Malformed
                                                                    : RecordingLine::Other;
    case scenario::LineStatus::Directive:
      break;
  }
  if (scratch.kind != K::Report) {
    return RecordingLine::Other;
  }
  out = RecordedRead{};
  out.count = scratch.count;
  out.length = scratch.length;
  // Bytes past the buffer are dropped, but out.length keeps the full length, so an overlong read
  // can still be told from a complete one.
  std::copy_n(scratch.bytes.begin(), std::min(scratch.length, out.bytes.size()), out.bytes.begin());
  return RecordingLine::Read;
}

}  // namespace

RecordingLine ParseRecordingLine(std::string_view line, RecordedRead& out) {
  scenario::Directive scratch;
  return ReadRecordingLine(line, scratch, out);
}

Recording ParseRecording(std::string_view text) {
  Recording recording;
  scenario::Directive scratch;
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Without a newline the rest is the last line. For "a\nb", end is 1 and two characters go,
    // leaving "b"; a trailing newline adds no line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    RecordedRead read;
    switch (ReadRecordingLine(line, scratch, read)) {
      case RecordingLine::Read:
        // A run of count 0 must stay out: RecordingPlayer leaves a run when its incremented
        // counter equals the count, which 0 would not match.
        if (read.count > 0) {
          recording.totalReads += read.count;
          recording.reads.push_back(read);
        }
        break;
      case RecordingLine::Other:
        if (!scenario::Lexer(line).AtEnd()) {  // not blank, not a comment only
          ++recording.otherLines;
        }
        break;
      case RecordingLine::Malformed:
        if (recording.firstMalformedLine == 0) {
          recording.firstMalformedLine = number;
        }
        break;
    }
  }
  return recording;
}

}  // namespace quorix
