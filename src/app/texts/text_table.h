// The one shape of every table of texts: a row an id, in the order of the id's enum, with its
// words in English, Simplified Chinese and Traditional Chinese (UTF-8). A table states its ids, so
// a row added or moved out of step with its enum fails the build (RowsFollowIds), not the screen.
#pragma once

#include <array>
#include <cstddef>

#include "app/texts/texts.h"

namespace quorix {

template <typename Id>
struct TextRow {
  Id id;
  const char* english;
  const char* simplified;
  const char* traditional;

  constexpr const char* In(Language language) const {
    switch (LanguageColumn(language)) {
      case 1:
        return simplified;
      case 2:
        return traditional;
      default:
        return english;
    }
  }
};

// True when every row sits at the index of its id.
template <typename Id, std::size_t N>
constexpr bool RowsFollowIds(const std::array<TextRow<Id>, N>& rows) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(rows[i].id) != i) {
      return false;
    }
  }
  return true;
}

// The words of id in language; rows must follow their ids.
template <typename Id, std::size_t N>
constexpr const char* TextIn(const std::array<TextRow<Id>, N>& rows, Id id, Language language) {
  return rows[static_cast<std::size_t>(id)].In(language);
}

}  // namespace quorix
