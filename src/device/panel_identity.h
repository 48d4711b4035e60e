// How the panel is recognised among the HID interfaces: by its vendor, product and version, and
// among the interfaces of one panel by the report descriptor of its vendor interface.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// Which of `interfaces` to open as the panel: of those that match the identifiers, the first whose
// report descriptor is the panel's vendor interface (IsPanelVendorDescriptor); when none is, the
// first that matches. Empty when none matches. A panel is a composite device: beside the vendor
// interface it has the touch interface that gives the system its touches, with the same
// identifiers.
std::optional<std::size_t> ChoosePanelInterface(const DeviceIdentifiers& ids,
                                                const std::vector<HidInterfaceInfo>& interfaces);

// True when two interface paths name the same interface (compared without regard to case).
bool SameInterfacePath(const std::string& a, const std::string& b);

}  // namespace quorix
