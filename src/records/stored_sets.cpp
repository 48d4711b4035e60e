#include "records/stored_sets.h"

#include <bit>
#include <cstdint>

#include "device/output_report.h"

namespace quorix {
namespace {

// Value j of a calibration block: a big-endian single-precision float at bytes 5 + 4j.
double Value(const OutputBytes& report, std::size_t j) {
  const std::size_t at = 5 + 4 * j;
  const std::uint32_t bits = static_cast<std::uint32_t>(report[at]) << 24 |
                             static_cast<std::uint32_t>(report[at + 1]) << 16 |
                             static_cast<std::uint32_t>(report[at + 2]) << 8 | report[at + 3];
  return static_cast<double>(std::bit_cast<float>(bits));
}

}  // namespace

bool QuadrantSetsOfReports(std::span<const OutputBytes> reports,
                           std::array<CoefficientSet, 4>& sets) {
  // Which sets each report fills: values 0 .. 7 go to `first`, 8 .. 11 to set 2 from `secondAt`.
  struct Block {
    std::uint8_t type;
    std::size_t first;
    std::size_t secondAt;  // 4 past the end of set 2: no second part
  };
  constexpr Block BLOCKS[] = {
      {STORE_QUADRANTS_0_2, 0, 0}, {STORE_QUADRANTS_1_2, 1, 4}, {STORE_QUADRANT_3, 3, 8}};
  for (const Block& block : BLOCKS) {
    const OutputBytes* found = nullptr;
    for (const OutputBytes& report : reports) {
      if (report[1] == COMMAND_STORE && report[2] == block.type) {
        found = &report;
      }
    }
    if (found == nullptr) {
      return false;
    }
    for (std::size_t j = 0; j < 8; ++j) {
      sets[block.first][j] = Value(*found, j);
    }
    for (std::size_t j = 0; block.secondAt + j < 8 && j < 4; ++j) {
      sets[2][block.secondAt + j] = Value(*found, 8 + j);
    }
  }
  return true;
}

}  // namespace quorix
