/*
 * Translates a record's enums to and from their written names, derives an outcome from sent
 * reports, and builds the cleaned names and file stems of records. The enum conversions share two
 * name tables indexed by enum value. Name cleaning decodes the text one code point at a time and
 * copies only the well-formed sequences it keeps.
 */
#include "records/service_record.h"

#include <algorithm>

#include "device/output_report.h"

namespace quorix {
namespace {

// The order must follow the RecordProcedure enumerators: the position is cast to the enum and
// back, so a swapped entry would silently rename records.
constexpr std::array<const char*, 6> PROCEDURE_NAMES = {
    "nine-point", "fine-tune", "led-setup", "shortcut-areas", "clear-shortcut", "restore"};

constexpr std::array<const char*, 3> OUTCOME_NAMES = {"stored", "failed", "cancelled"};

// The position of name among names; false when it is none of them.
template <std::size_t N>
bool FindName(const std::array<const char*, N>& names, std::string_view name, std::size_t& out) {
  for (std::size_t i = 0; i < N; ++i) {
    if (name == names[i]) {
      out = i;
      return true;
    }
  }
  return false;
}

}  // namespace

const char* OutcomeName(RecordOutcome outcome) {
  return OUTCOME_NAMES[static_cast<std::size_t>(outcome)];
}

bool OutcomeFromName(std::string_view name, RecordOutcome& out) {
  std::size_t i = 0;
  if (!FindName(OUTCOME_NAMES, name, i)) {
    return false;
  }
  out = static_cast<RecordOutcome>(i);
  return true;
}

// Only store commands count. Two accepted stores followed by a refused report of another command
// still give Stored, while one refused store gives Failed at once. An empty list gives Failed.
RecordOutcome OutcomeOfReports(const std::vector<SentReport>& reports) {
  bool stored = false;
  for (const SentReport& sent : reports) {
    if (sent.bytes[1] != COMMAND_STORE) {
      continue;
    }
    if (!sent.accepted) {
      return RecordOutcome::Failed;
    }
    stored = true;
  }
  return stored ? RecordOutcome::Stored : RecordOutcome::Failed;
}

const char* ProcedureName(RecordProcedure procedure) {
  return PROCEDURE_NAMES[static_cast<std::size_t>(procedure)];
}

bool ProcedureFromName(std::string_view name, RecordProcedure& out) {
  std::size_t i = 0;
  if (!FindName(PROCEDURE_NAMES, name, i)) {
    return false;
  }
  out = static_cast<RecordProcedure>(i);
  return true;
}

namespace {

// The code point starting at text[at] and its length in bytes; a malformed sequence gives
// length 1 and no code point.
bool DecodeUtf8(std::string_view text, std::size_t at, char32_t& out, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  length = 1;
  std::size_t extra = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    out = lead;
    return true;
  }
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    out = lead & 0x1Fu;
    // The smallest code point that needs this length. Overlong forms fall below it: C0 80 decodes
    // to 0, under 0x80, and is refused.
    min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    out = lead & 0x0Fu;
    min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    out = lead & 0x07u;
    min = 0x10000;
  } else {
    return false;
  }
  // The last continuation byte must lie inside the text, so a sequence cut off at the end is
  // refused before it is read.
  if (at + extra >= text.size()) {
    return false;
  }
  for (std::size_t i = 1; i <= extra; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      return false;
    }
    out = (out << 6) | (byte(at + i) & 0x3Fu);
  }
  // Surrogates D800 to DFFF and values above 10FFFF have the right bit pattern but are not valid
  // in UTF-8.
  if (out < min || out > 0x10FFFF || (out >= 0xD800 && out <= 0xDFFF)) {
    return false;
  }
  length = extra + 1;
  return true;
}

// Tabs and line breaks of every kind separate words: they read as one space.
bool BreaksWords(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool KeptInName(char32_t c) {
  const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
  const bool bidi =
      (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
  return !control && !bidi && !BreaksWords(c);
}

}  // namespace

std::string CleanRecordName(std::string_view text) {
  std::string out;
  std::size_t chars = 0;
  for (std::size_t at = 0; at < text.size() && chars < RECORD_NAME_MAX_CHARS;) {
    char32_t c = 0;
    std::size_t length = 1;
    // A malformed sequence advances by one byte only, so the text after it survives: 'A', C3, 'B'
    // gives "AB". c may hold a partial value then, which is why both branches below test valid.
    const bool valid = DecodeUtf8(text, at, c, length);
    const bool space = c == ' ' || BreaksWords(c);
    if (valid && space) {
      // A space is added only after a kept character that is not a space, which drops leading
      // blanks and makes one space of a run.
      if (!out.empty() && out.back() != ' ') {
        out += ' ';
        ++chars;
      }
    } else if (valid && KeptInName(c)) {
      out.append(text.substr(at, length));
      ++chars;
    }
    at += length;
  }
  // Runs are already single, so at most one space goes here; the result can then be one character
  // under the limit.
  while (!out.empty() && out.back() == ' ') {
    out.pop_back();
  }
  return out;
}

std::string RecordStem(const ServiceRecord& record) {
  std::string stem = record.time;
  std::replace(stem.begin(), stem.end(), ':', '-');
  return stem + "-" + ProcedureName(record.procedure);
}

}  // namespace quorix
