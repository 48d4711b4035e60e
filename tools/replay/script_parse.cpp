// Parsing one line of a scenario script.
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "script.h"

namespace quorix::replay {
namespace {

std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> out;
  std::string current;
  for (char c : line) {
    if (c == '#') {
      break;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
      if (!current.empty()) {
        out.push_back(current);
        current.clear();
      }
    } else {
      current += c;
    }
  }
  if (!current.empty()) {
    out.push_back(current);
  }
  return out;
}

bool Number(const std::string& token, std::int64_t min, std::int64_t max, std::int64_t* value) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < token.size() && token[pos] == '-') {
    negative = true;
    ++pos;
  }
  int base = 10;
  if (token.size() - pos > 2 && token[pos] == '0' &&
      (token[pos + 1] == 'x' || token[pos + 1] == 'X')) {
    base = 16;
    pos += 2;
  }
  if (pos >= token.size() || token.size() - pos > 12) {
    return false;
  }
  std::int64_t v = 0;
  for (; pos < token.size(); ++pos) {
    const char c = token[pos];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c))) {
      digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    } else {
      return false;
    }
    v = v * base + digit;
  }
  if (negative) {
    v = -v;
  }
  if (v < min || v > max) {
    return false;
  }
  *value = v;
  return true;
}

bool HexBytes(const std::vector<std::string>& tokens, std::size_t first,
              std::vector<std::uint8_t>* bytes) {
  for (std::size_t t = first; t < tokens.size(); ++t) {
    const std::string& s = tokens[t];
    if (s.size() % 2 != 0) {
      return false;
    }
    for (std::size_t i = 0; i < s.size(); i += 2) {
      std::int64_t v;
      if (!std::isxdigit(static_cast<unsigned char>(s[i])) ||
          !std::isxdigit(static_cast<unsigned char>(s[i + 1]))) {
        return false;
      }
      Number("0x" + s.substr(i, 2), 0, 255, &v);
      bytes->push_back(static_cast<std::uint8_t>(v));
    }
  }
  return true;
}

bool Word(const std::vector<std::string>& t, std::size_t i, const char* yes, const char* no,
          bool* flag) {
  if (t.size() != i + 1) {
    return false;
  }
  if (t[i] == yes) {
    *flag = true;
    return true;
  }
  if (t[i] == no) {
    *flag = false;
    return true;
  }
  return false;
}

bool ParseTokens(const std::vector<std::string>& t, std::size_t i, Directive& d);

bool ParseNumbers(const std::vector<std::string>& t, std::size_t i, std::size_t count,
                  std::int64_t min, std::int64_t max, Directive& d) {
  if (t.size() != i + count) {
    return false;
  }
  for (std::size_t k = 0; k < count; ++k) {
    std::int64_t v;
    if (!Number(t[i + k], min, max, &v)) {
      return false;
    }
    d.numbers.push_back(v);
  }
  return true;
}

// panel virtual [SEED] [key=value ...]
bool ParsePanelVirtual(const std::vector<std::string>& t, std::size_t i, Directive& d) {
  d.kind = Directive::Kind::PanelVirtual;
  d.panel = std::make_shared<sim::PanelConfig>();
  if (i < t.size() && t[i].find('=') == std::string::npos) {
    std::int64_t seed;
    if (!Number(t[i], 0, 0xFFFFFFFFFFLL, &seed)) {
      return false;
    }
    d.panel->seed = static_cast<std::uint64_t>(seed);
    ++i;
  }
  for (; i < t.size(); ++i) {
    if (!sim::SetPanelSetting(*d.panel, t[i])) {
      return false;
    }
  }
  return true;
}

bool ParseTokens(const std::vector<std::string>& t, std::size_t i, Directive& d) {
  using K = Directive::Kind;
  const std::string& name = t[i];
  const std::size_t a = i + 1;
  if (name == "screen") {
    d.kind = K::Screen;
    return ParseNumbers(t, a, 2, 0, 100000, d);
  }
  if (name == "langid") {
    d.kind = K::LangId;
    return ParseNumbers(t, a, 1, 0, 0xFFFF, d);
  }
  if (name == "interface") {
    d.kind = K::Interface;
    if (t.size() == a + 4) {
      d.hasPath = true;
      d.path = t[a + 3];
      return ParseNumbers(std::vector<std::string>(t.begin(), t.end() - 1), a, 3, 0, 0xFFFF, d);
    }
    return ParseNumbers(t, a, 3, 0, 0xFFFF, d);
  }
  if (name == "panel" && t.size() > a && t[a] == "virtual") {
    return ParsePanelVirtual(t, a + 1, d);
  }
  if (name == "panel") {
    bool present;
    if (!Word(t, a, "present", "absent", &present)) {
      return false;
    }
    d.kind = present ? K::PanelPresent : K::PanelAbsent;
    return true;
  }
  if (name == "writes") {
    d.kind = K::Writes;
    return Word(t, a, "accept", "refuse", &d.flag);
  }
  if (name == "opens") {
    d.kind = K::Opens;
    return Word(t, a, "accept", "refuse", &d.flag);
  }
  if (name == "answer") {
    d.kind = K::Answer;
    return Word(t, a, "yes", "no", &d.flag);
  }
  if (name == "os") {
    d.kind = K::Os;
    return ParseNumbers(t, a, 1, -1, 1, d);
  }
  if (name == "command") {
    d.kind = K::Command;
    return ParseNumbers(t, a, 1, 0, 0xFFFF, d);
  }
  if (name == "report") {
    d.kind = K::Report;
    return HexBytes(t, a, &d.bytes);
  }
  if (name == "repeat") {
    d.kind = K::Repeat;
    std::int64_t n;
    if (t.size() < a + 2 || !Number(t[a], 0, 100000000, &n)) {
      return false;
    }
    d.numbers.push_back(n);
    d.repeated = std::make_shared<Directive>();
    return ParseTokens(t, a + 1, *d.repeated) && !d.repeated->IsEnvironment();
  }
  if (name == "arrive" || name == "remove") {
    d.kind = name == "arrive" ? K::Arrive : K::Remove;
    if (t.size() > a + 1) {
      return false;
    }
    d.hasPath = t.size() == a + 1;
    if (d.hasPath) {
      d.path = t[a];
    }
    return true;
  }
  if (name == "close") {
    d.kind = K::Close;
    return t.size() == a;
  }
  if (name == "trace") {
    d.kind = K::Trace;
    return Word(t, a, "on", "off", &d.flag);
  }
  if (name == "touch") {
    d.kind = K::Touch;
    return ParseNumbers(t, a, 3, -100000, 100000, d) && d.numbers[2] >= 0;
  }
  if (name == "touch2") {
    d.kind = K::Touch2;
    return ParseNumbers(t, a, 5, -100000, 100000, d) && d.numbers[4] >= 0;
  }
  if (name == "lift") {
    d.kind = K::Lift;
    return ParseNumbers(t, a, 1, 0, 100000, d);
  }
  if (name == "probe") {
    d.kind = K::Probe;
    return ParseNumbers(t, a, 2, -100000, 100000, d);
  }
  if (name == "dump") {
    bool params;
    if (!Word(t, a, "params", "coef", &params)) {
      return false;
    }
    d.kind = params ? K::DumpParams : K::DumpCoef;
    return true;
  }
  return false;
}

}  // namespace

bool ParseLine(const std::string& line, Directive& out, bool* empty, std::string* reason) {
  const std::vector<std::string> tokens = Tokens(line);
  *empty = tokens.empty();
  if (tokens.empty()) {
    return true;
  }
  out = Directive{};
  if (!ParseTokens(tokens, 0, out)) {
    *reason = "malformed directive";
    return false;
  }
  return true;
}

}  // namespace quorix::replay
