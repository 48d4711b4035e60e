// A monitor's identity from its EDID, as /sys/class/drm/*/edid or RandR's "EDID" output
// property give it, named the way GNOME names the monitor in a touchscreen's "output" key.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "stack/desktop_screens.h"

namespace quorix {

// The identity read from the base block (the first 128 bytes; extension blocks are ignored):
// - vendor: the PNP code of bytes 8-9, three letters;
// - product: the text of the display product name descriptor (0xFC), up to its 0x0A, with NULs
//   read as spaces; spaces before the 0x0A stay, as GNOME 43 (mutter's own EDID reader) keeps
//   them; "0x%04x" of the product code (bytes 10-11) when there is no such descriptor, or it is
//   empty or not UTF-8;
// - serial: the text of the serial number descriptor (0xFF), read the same way; else "0x%08x"
//   of the numeric serial (bytes 12-15), as mutter does.
// Nothing when the block is shorter than 128 bytes, its header is not 00 FF FF FF FF FF FF 00
// or its bytes do not sum to 0 modulo 256.
std::optional<EdidIdentity> ParseEdid(std::span<const std::uint8_t> edid);

}  // namespace quorix
