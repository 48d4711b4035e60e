// Reading the panel geometry from "para1.txt".
#pragma once

#include <string>
#include <string_view>

#include "base/panel_parameters.h"

namespace quorix {

// Only this many leading bytes of the file are looked at. The geometry is one short line; the
// limit is far beyond any blanks or leading zeros a hand-written file may hold.
inline constexpr std::size_t GEOMETRY_FILE_READ_LIMIT = 1 << 20;

// Matches `text` against the line "L=%d, L'=%d, H=%d, H'=%d" and stores the numbers into L1,
// Lprime, H1 and Hprime in that order. The text must start with "L=" at its first character; a
// blank of the line matches any amount of white space, including none; each number may be
// preceded by white space and a sign. Matching stops at the first mismatch: the numbers read
// before it are stored, the other fields keep their values. A number that does not fit in 32
// bits is a mismatch. When `textIsCut` is set, the text is the first part of a longer input, so a
// number that runs up to its end cannot be read and counts as a mismatch. Anything after the
// fourth number is ignored. Returns the number of fields stored, 0 .. 4.
int ParseGeometryText(std::string_view text, PanelParameters& panel, bool textIsCut = false);

// Reads the beginning of the file at `path` (at most GEOMETRY_FILE_READ_LIMIT bytes) and matches
// it as ParseGeometryText does. A file that is missing, is not a regular file or cannot be read
// changes nothing.
void ReadGeometryFile(const std::string& path, PanelParameters& panel);

}  // namespace quorix
