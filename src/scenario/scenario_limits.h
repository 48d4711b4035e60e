// The limits of the scenario format (docs/scenario-format.md), one set for every reader and
// writer of it: quorix-replay, quorix-record and the sensor view's recordings.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorix::scenario {

// The largest count of one `repeat`, and of the repeats of one line multiplied together.
// quorix-record writes a longer run of identical reads as several lines.
inline constexpr std::uint64_t MAX_REPEAT = 100000000;
// The most bytes one `report` line holds: the longest read hidraw gives (quorix-record keeps
// the first this many bytes of a longer read).
inline constexpr std::size_t MAX_REPORT_BYTES = 4096;
// `screen W H`: each side 0 .. this.
inline constexpr std::int64_t MAX_SCREEN_SIDE = 100000;
// Ids: `langid`, `interface` vendor, product and version, `command`: 0 .. this.
inline constexpr std::int64_t MAX_ID = 0xFFFF;
// `touch`, `touch2`, `probe`: screen pixels -this .. this.
inline constexpr std::int64_t MAX_COORDINATE = 100000;
// Frames of `touch`, `touch2` and `lift`: 0 .. this.
inline constexpr std::int64_t MAX_FRAMES = 100000;
// The seed of `panel virtual`: 0 .. this.
inline constexpr std::int64_t MAX_SEED = 0xFFFFFFFFFF;

}  // namespace quorix::scenario
