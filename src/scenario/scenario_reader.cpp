/*
 * Turns one line of script text into a Directive, or reports it as empty or malformed. ReadLine
 * resets the directive, strips the `repeat` prefixes while multiplying their counts, and gives the
 * next word to Arguments, which picks the kind and a helper for that shape of arguments. They all
 * draw tokens from one Lexer, so each continues where the last one stopped. Leftover tokens make a
 * line malformed, except after `panel virtual`, where the rest of the line is kept as settings
 * text.
 */
#include "scenario/scenario_reader.h"

#include "scenario/scenario_lexer.h"

namespace quorix::scenario {
namespace {

using K = DirectiveKind;

// Exactly `count` numbers within min .. max, and nothing after them.
bool Numbers(Lexer& lexer, std::size_t count, std::int64_t min, std::int64_t max, Directive& out) {
  for (std::size_t k = 0; k < count; ++k) {
    // out.numbers has five entries, so `count` may not go above that; `touch2` uses all five.
    if (!ParseNumber(lexer.Next(), min, max, out.numbers[k])) {
      return false;
    }
  }
  return lexer.AtEnd();
}

// Exactly one word, `yes` (flag true) or `no`.
bool Word(Lexer& lexer, std::string_view yes, std::string_view no, bool& flag) {
  const std::string_view word = lexer.Next();
  if (!lexer.AtEnd() || (word != yes && word != no)) {
    return false;
  }
  flag = word == yes;
  return true;
}

// At most one more token, the path.
bool OptionalPath(Lexer& lexer, Directive& out) {
  out.path = lexer.Next();
  out.hasPath = !out.path.empty();
  return lexer.AtEnd();
}

// restore FILE [before] [force]
bool RestoreArguments(Lexer& lexer, Directive& out) {
  out.path = lexer.Next();
  out.hasPath = !out.path.empty();
  while (!lexer.AtEnd()) {
    const std::string_view option = lexer.Next();
    // k is the slot in out.numbers, which doubles as a mark that the option was seen. The two
    // options may come in either order, but `restore F force force` fails, and so does any other
    // word (k = 2).
    const std::size_t k = option == "before" ? 0 : option == "force" ? 1 : 2;
    if (k == 2 || out.numbers[k] != 0) {
      return false;
    }
    out.numbers[k] = 1;
  }
  return out.hasPath;
}

// A `report` with no bytes is accepted and leaves length at the 0 that ReadLine set.
bool ReportBytes(Lexer& lexer, Directive& out) {
  while (!lexer.AtEnd()) {
    if (!AppendHexBytes(lexer.Next(), out.bytes, out.length)) {
      return false;
    }
  }
  return true;
}

// panel present | panel absent | panel virtual [SEED] [KEY=VALUE ...]
bool Panel(Lexer& lexer, Directive& out) {
  const std::string_view word = lexer.Next();
  if (word == "virtual") {
    out.kind = K::PanelVirtual;
    // The seed is optional, so the next token is tried on a copy: one holding `=` is already the
    // first setting and must stay unread for Rest. `panel virtual 7 a=1` gives seed 7 and the
    // settings `a=1`; `panel virtual a=1` keeps seed 1.
    Lexer ahead = lexer;
    if (const std::string_view seed = ahead.Next();
        !seed.empty() && seed.find('=') == std::string_view::npos) {
      std::int64_t value = 0;
      if (!ParseNumber(seed, 0, MAX_SEED, value)) {
        return false;
      }
      out.seed = static_cast<std::uint64_t>(value);
      lexer = ahead;
    }
    out.settings = lexer.Rest();
    return true;
  }
  if ((word != "present" && word != "absent") || !lexer.AtEnd()) {
    return false;
  }
  out.kind = word == "present" ? K::PanelPresent : K::PanelAbsent;
  return true;
}

// The directive named `name`, its arguments read from `lexer`. Sets out.kind as soon as the name
// is known (it stays Unknown for a name that is no directive).
bool Arguments(std::string_view name, Lexer& lexer, Directive& out) {
  if (name == "screen") {
    out.kind = K::Screen;
    return Numbers(lexer, 2, 0, MAX_SCREEN_SIDE, out);
  }
  if (name == "langid") {
    out.kind = K::LangId;
    return Numbers(lexer, 1, 0, MAX_ID, out);
  }
  if (name == "interface") {
    out.kind = K::Interface;
    // Numbers would insist on the end of the line after the third number, but a path may follow
    // here.
    for (std::size_t k = 0; k < 3; ++k) {
      if (!ParseNumber(lexer.Next(), 0, MAX_ID, out.numbers[k])) {
        return false;
      }
    }
    return OptionalPath(lexer, out);
  }
  if (name == "panel") {
    return Panel(lexer, out);
  }
  if (name == "writes" || name == "opens") {
    out.kind = name == "writes" ? K::Writes : K::Opens;
    return Word(lexer, "accept", "refuse", out.flag);
  }
  if (name == "answer") {
    out.kind = K::Answer;
    return Word(lexer, "yes", "no", out.flag);
  }
  if (name == "os") {
    out.kind = K::Os;
    return Numbers(lexer, 1, -1, 1, out);
  }
  if (name == "command") {
    out.kind = K::Command;
    return Numbers(lexer, 1, 0, MAX_ID, out);
  }
  if (name == "report") {
    out.kind = K::Report;
    return ReportBytes(lexer, out);
  }
  if (name == "arrive" || name == "remove") {
    out.kind = name == "arrive" ? K::Arrive : K::Remove;
    return OptionalPath(lexer, out);
  }
  if (name == "close") {
    out.kind = K::Close;
    return lexer.AtEnd();
  }
  if (name == "trace") {
    out.kind = K::Trace;
    // Tried on a copy, so that `on` or `off` is still unread when Word looks for it.
    Lexer ahead = lexer;
    if (ahead.Next() == "procedures") {
      out.kind = K::TraceProcedures;
      return ahead.AtEnd();
    }
    return Word(lexer, "on", "off", out.flag);
  }
  if (name == "dump") {
    // Stands in for a `dump` whose word is missing, unknown or followed by more, so that a
    // malformed line still shows as a dump.
    out.kind = K::DumpParams;
    const std::string_view what = lexer.Next();
    if (!lexer.AtEnd()) {
      return false;
    }
    if (what == "panel") {
      out.kind = K::DumpPanel;
      return true;
    }
    out.kind = what == "coef" ? K::DumpCoef : K::DumpParams;
    return what == "params" || what == "coef";
  }
  if (name == "touch") {
    out.kind = K::Touch;
    // Numbers applies one range to all three, so the frame count is narrowed afterwards: `touch 5
    // -5 -1` passes Numbers and fails here. Raising MAX_FRAMES above MAX_COORDINATE would have no
    // effect, as Numbers refuses the value first.
    return Numbers(lexer, 3, -MAX_COORDINATE, MAX_COORDINATE, out) && out.numbers[2] >= 0 &&
           out.numbers[2] <= MAX_FRAMES;
  }
  if (name == "touch2") {
    out.kind = K::Touch2;
    return Numbers(lexer, 5, -MAX_COORDINATE, MAX_COORDINATE, out) && out.numbers[4] >= 0 &&
           out.numbers[4] <= MAX_FRAMES;
  }
  if (name == "lift") {
    out.kind = K::Lift;
    return Numbers(lexer, 1, 0, MAX_FRAMES, out);
  }
  if (name == "records") {
    out.kind = K::Records;
    return OptionalPath(lexer, out) && out.hasPath;
  }
  if (name == "restore") {
    out.kind = K::Restore;
    return RestoreArguments(lexer, out);
  }
  if (name == "probe") {
    out.kind = K::Probe;
    return Numbers(lexer, 2, -MAX_COORDINATE, MAX_COORDINATE, out);
  }
  if (name == "verify") {
    out.kind = K::Verify;
    return lexer.AtEnd();
  }
  return false;
}

}  // namespace

LineStatus ReadLine(std::string_view line, Directive& out) {
  out.kind = K::Unknown;
  out.count = 1;
  out.repeated = false;
  out.numbers = {};
  out.flag = false;
  out.path = {};
  out.hasPath = false;
  out.seed = 1;
  out.settings = {};
  // The bytes themselves are not cleared; a zero length is enough, because Report() shows only
  // that many.
  out.length = 0;

  Lexer lexer(line);
  if (lexer.AtEnd()) {
    return LineStatus::Empty;
  }
  std::string_view name = lexer.Next();
  while (name == "repeat") {
    out.kind = K::Repeat;
    out.repeated = true;
    std::int64_t n = 0;
    // The division tests the product before it is formed. After `repeat 20000`, `repeat 5000`
    // fits, as 100000000 / 5000 is 20000; `repeat 5001` does not, as the quotient is 19996. A zero
    // skips the division and makes the whole count 0.
    if (!ParseNumber(lexer.Next(), 0, static_cast<std::int64_t>(MAX_REPEAT), n) ||
        (n != 0 && out.count > MAX_REPEAT / static_cast<std::uint64_t>(n))) {
      return LineStatus::Malformed;
    }
    out.count *= static_cast<std::uint64_t>(n);
    name = lexer.Next();
    if (name.empty()) {
      return LineStatus::Malformed;
    }
  }
  // Drops the Repeat kind set by the prefixes, so that an unknown name after them comes out as
  // Unknown.
  out.kind = K::Unknown;
  // IsEnvironment needs the kind that Arguments sets, so it is asked second. `repeat 1 screen 800
  // 600` is refused too: the prefix counts, not its number.
  if (!Arguments(name, lexer, out) || (out.repeated && out.IsEnvironment())) {
    return LineStatus::Malformed;
  }
  return LineStatus::Directive;
}

}  // namespace quorix::scenario
