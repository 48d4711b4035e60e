// The quadrant sets that a nine-point run's store reports carry, read back from the reports, so
// that a restore knows what it put in the panel.
#pragma once

#include <array>
#include <span>

#include "base/coefficient_set.h"
#include "records/service_record.h"

namespace quorix {

// Fills `sets` from the three quadrant reports (0xF0 with 0x00, 0x01 and 0x10) among `reports`
// and returns true; false, `sets` unspecified, when one of the three is missing.
bool QuadrantSetsOfReports(std::span<const OutputBytes> reports,
                           std::array<CoefficientSet, 4>& sets);

}  // namespace quorix
