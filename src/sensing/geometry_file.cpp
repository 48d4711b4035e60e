#include "sensing/geometry_file.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "base/regular_file.h"

namespace quorix {
namespace {

constexpr std::string_view GEOMETRY_LINE = "L=%d, L'=%d, H=%d, H'=%d";

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

class GeometryScanner {
 public:
  GeometryScanner(std::string_view text, bool textIsCut) : text_(text), textIsCut_(textIsCut) {}

  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) {
      ++pos_;
    }
  }

  bool Match(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  // A decimal number with optional leading white space and sign; false when there is none or it
  // does not fit in int32.
  bool ReadNumber(std::int32_t& value) {
    SkipBlanks();
    bool negative = false;
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
      negative = text_[pos_] == '-';
      ++pos_;
    }
    if (pos_ >= text_.size() || !IsDigit(text_[pos_])) {
      return false;
    }
    // The magnitude is capped just above what int32 can hold, so it never overflows.
    constexpr std::int64_t LIMIT = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) {
      if (magnitude <= LIMIT) {
        magnitude = magnitude * 10 + (text_[pos_] - '0');
      }
      ++pos_;
    }
    if (pos_ == text_.size() && textIsCut_) {
      return false;
    }
    if (magnitude > LIMIT || (!negative && magnitude == LIMIT)) {
      return false;
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
  }

 private:
  std::string_view text_;
  bool textIsCut_;
  std::size_t pos_ = 0;
};

}  // namespace

int ParseGeometryText(std::string_view text, PanelParameters& panel, bool textIsCut) {
  std::array<std::int32_t*, 4> fields{&panel.L1, &panel.Lprime, &panel.H1, &panel.Hprime};
  GeometryScanner scanner(text, textIsCut);
  int stored = 0;
  for (std::size_t i = 0; i < GEOMETRY_LINE.size(); ++i) {
    const char c = GEOMETRY_LINE[i];
    if (c == '%') {
      ++i;  // the 'd' of the conversion
      std::int32_t value = 0;
      if (!scanner.ReadNumber(value)) {
        break;
      }
      *fields[static_cast<std::size_t>(stored)] = value;
      ++stored;
    } else if (c == ' ') {
      scanner.SkipBlanks();
    } else if (!scanner.Match(c)) {
      break;
    }
  }
  return stored;
}

void ReadGeometryFile(const std::string& path, PanelParameters& panel) {
  // Only a regular file is read; anything else (a FIFO would block forever) counts as missing.
  std::FILE* file = OpenRegularFile(path, FileMode::Read, nullptr);
  if (file == nullptr) {
    return;
  }
  // One byte more than the limit tells whether the file goes on after what is matched.
  std::string buffer(GEOMETRY_FILE_READ_LIMIT + 1, '\0');
  const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    return;
  }
  const bool cut = got > GEOMETRY_FILE_READ_LIMIT;
  ParseGeometryText(std::string_view(buffer.data(), cut ? GEOMETRY_FILE_READ_LIMIT : got), panel,
                    cut);
}

}  // namespace quorix
