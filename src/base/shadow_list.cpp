#include "base/shadow_list.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace quorix {

namespace {

// Readers look at the first four pairs only.
constexpr int COUNTED_VALUES = 8;

}  // namespace

int CountShadowSpans(const ShadowList& list) {
  for (int i = 0; i < COUNTED_VALUES; ++i) {
    if (list[static_cast<std::size_t>(i)] == 0) {
      return i / 2;
    }
  }
  return COUNTED_VALUES / 2;
}

void SortShadowList(ShadowList& list, int n, SortOrder order) {
  // A count beyond the list's eight pairs sorts the whole list; a negative one sorts nothing.
  const int values = 2 * std::clamp(n, 0, static_cast<int>(list.size()) / 2);
  for (int i = values - 1; i >= 0; --i) {
    for (int j = 0; j < i; ++j) {
      const auto a = static_cast<std::uint32_t>(list[static_cast<std::size_t>(j)]);
      const auto b = static_cast<std::uint32_t>(list[static_cast<std::size_t>(i)]);
      const bool exchange = order == SortOrder::Ascending ? a > b : a < b;
      if (exchange) {
        std::swap(list[static_cast<std::size_t>(j)], list[static_cast<std::size_t>(i)]);
      }
    }
  }
}

}  // namespace quorix
