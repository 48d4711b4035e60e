// How the panel is recognised among the HID interfaces: by its vendor, product and version.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "device/hid_interface.h"

namespace quorix {

// Device identifiers: each attribute may take either set's value.
struct DeviceIdentifiers {
  std::array<std::uint16_t, 2> vendorIds{0x1737, 0x29B6};
  std::array<std::uint16_t, 2> productIds{0x1129, 0xF222};
  std::array<std::uint16_t, 2> versionNumbers{0x0100, 0x0100};
};

// True when the interface is the panel's: vendor, product and version each match either set.
bool IsPanelInterface(const DeviceIdentifiers& ids, const HidInterfaceInfo& info);

// True when two interface paths name the same interface (compared without regard to case).
bool SameInterfacePath(const std::string& a, const std::string& b);

}  // namespace quorix
