/*
 * Checks how a panel is recognised among HID interfaces and which of its interfaces is picked.
 * Identity rests on vendor, product and version; among the interfaces that match, the report
 * descriptor then decides. Path comparison is tested apart from both, and the tests share no
 * state.
 */
#include "device/panel_identity.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "sim/touch_interface.h"
#include "sim/vendor_interface.h"

namespace quorix {
namespace {

TEST(PanelIdentityTest, EachAttributeMayTakeEitherSetsValue) {
  const DeviceIdentifiers ids;
  struct Case {
    std::uint16_t vendor, product, version;
    bool panel;
  };
  // The failing rows but the last change one number of a matching row, so each attribute is shown
  // to count by itself.
  const Case cases[] = {
      {0x1737, 0x1129, 0x0100, true},  {0x29B6, 0xF222, 0x0100, true},
      {0x1737, 0xF222, 0x0100, true},  // sets may be mixed
      {0x29B6, 0x1129, 0x0100, true},  {0x1737, 0x1129, 0x0101, false},
      {0x1738, 0x1129, 0x0100, false}, {0x1737, 0x1130, 0x0100, false},
      {0x0000, 0x0000, 0x0000, false},
  };
  for (const Case& c : cases) {
    // The report descriptor is left out and so empty: identity must not depend on it.
    EXPECT_EQ(IsPanelInterface(ids, {c.vendor, c.product, c.version, "p"}), c.panel)
        << std::hex << c.vendor << ':' << c.product << ':' << c.version;
  }
}

TEST(PanelIdentityTest, OfAPanelsInterfacesItsVendorInterfaceIsChosenElseTheFirstMatch) {
  const auto vendor = sim::VendorReportDescriptor();
  const auto touch = sim::TouchReportDescriptor();
  auto make = [](std::uint16_t product, const char* path, std::span<const std::uint8_t> d) {
    return HidInterfaceInfo{0x1737, product, 0x0100, path, {d.begin(), d.end()}};
  };
  const HidInterfaceInfo touchIf = make(0x1129, "touch", touch);
  const HidInterfaceInfo vendorIf = make(0x1129, "vendor", vendor);
  const HidInterfaceInfo unknownIf = make(0x1129, "unknown", {});
  // Has the vendor descriptor but a product that does not match, so choosing by descriptor alone
  // would give 0 instead of 2 in the third case.
  const HidInterfaceInfo otherVendorIf = make(0x4321, "other device", vendor);
  struct Case {
    const char* what;
    std::vector<HidInterfaceInfo> interfaces;
    // Index into the whole list, non-matching entries included: {otherVendorIf, touchIf} gives 1,
    // not 0.
    std::optional<std::size_t> chosen;
  };
  const Case cases[] = {
      {"touch interface first", {touchIf, vendorIf}, 1},
      {"vendor interface first", {vendorIf, touchIf}, 0},
      {"another device's vendor interface is not the panel", {otherVendorIf, touchIf, vendorIf}, 2},
      {"the touch interface alone: the first match", {otherVendorIf, touchIf}, 1},
      {"descriptors unknown: the first match", {unknownIf, make(0x1129, "second", {})}, 0},
      {"nothing matches", {otherVendorIf}, std::nullopt},
      {"nothing present", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChoosePanelInterface(DeviceIdentifiers{}, c.interfaces), c.chosen) << c.what;
  }
}

TEST(PanelIdentityTest, PathsCompareWithoutRegardToCase) {
  EXPECT_TRUE(SameInterfacePath("/dev/hidraw3", "/DEV/HIDRAW3"));
  // One path is a prefix of the other, so the lengths must count too.
  EXPECT_FALSE(SameInterfacePath("/dev/hidraw3", "/dev/hidraw30"));
  EXPECT_FALSE(SameInterfacePath("/dev/hidraw3", ""));
  EXPECT_TRUE(SameInterfacePath("", ""));
}

}  // namespace
}  // namespace quorix
