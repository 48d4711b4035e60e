// Shadow spans of one sensor: up to eight (start, end) pixel pairs, ended by the first 0.
#pragma once

#include <array>
#include <cstdint>

namespace quorix {

using ShadowList = std::array<std::int32_t, 16>;

enum class SortOrder { Ascending, Descending };

// Number of spans (0 .. 4): looks at values 0 .. 7 and stops at the first value 0.
int CountShadowSpans(const ShadowList& list);

// Sorts values 0 .. 2n-1 in place, comparing as unsigned 32-bit numbers (exchange sort).
void SortShadowList(ShadowList& list, int n, SortOrder order);

}  // namespace quorix
