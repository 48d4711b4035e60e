// Where a link's reader hands each read from the panel (in the application: the dialog worker).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace quorix {

// Called on the link's reader thread with one read: data holds length bytes (65 for a complete
// report). Must not block for long.
using ReportSink = std::function<void(const std::uint8_t* data, std::size_t length)>;

}  // namespace quorix
