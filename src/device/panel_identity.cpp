/*
 * Picks the panel out of the listed HID interfaces: the identifiers filter them, and the report
 * descriptor decides between interfaces of one device.
 */
#include "device/panel_identity.h"

#include <algorithm>
#include <cctype>

#include "device/report_descriptor.h"

namespace quorix {

bool IsPanelInterface(const DeviceIdentifiers& ids, const HidInterfaceInfo& info) {
  auto in = [](const std::array<std::uint16_t, 2>& set, std::uint16_t v) {
    return set[0] == v || set[1] == v;
  };
  return in(ids.vendorIds, info.vendorId) && in(ids.productIds, info.productId) &&
         in(ids.versionNumbers, info.versionNumber);
}

std::optional<std::size_t> ChoosePanelInterface(const DeviceIdentifiers& ids,
                                                const std::vector<HidInterfaceInfo>& interfaces) {
  std::optional<std::size_t> first;
  for (std::size_t k = 0; k < interfaces.size(); ++k) {
    if (!IsPanelInterface(ids, interfaces[k])) {
      continue;
    }
    // A fitting descriptor ends the search even when an earlier interface already matched by
    // identifiers alone.
    if (IsPanelVendorDescriptor(interfaces[k].reportDescriptor)) {
      return k;
    }
    // Set once, so the fallback stays the earliest match.
    if (!first) {
      first = k;
    }
  }
  return first;
}

bool SameInterfacePath(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a signed char gives for bytes above
           // 0x7F.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace quorix
