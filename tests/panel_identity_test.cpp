#include "device/panel_identity.h"

#include <gtest/gtest.h>

namespace quorix {
namespace {

TEST(PanelIdentityTest, EachAttributeMayTakeEitherSetsValue) {
  const DeviceIdentifiers ids;
  struct Case {
    std::uint16_t vendor, product, version;
    bool panel;
  };
  const Case cases[] = {
      {0x1737, 0x1129, 0x0100, true},  {0x29B6, 0xF222, 0x0100, true},
      {0x1737, 0xF222, 0x0100, true},  // sets may be mixed
      {0x29B6, 0x1129, 0x0100, true},  {0x1737, 0x1129, 0x0101, false},
      {0x1738, 0x1129, 0x0100, false}, {0x1737, 0x1130, 0x0100, false},
      {0x0000, 0x0000, 0x0000, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPanelInterface(ids, {c.vendor, c.product, c.version, "p"}), c.panel)
        << std::hex << c.vendor << ':' << c.product << ':' << c.version;
  }
}

TEST(PanelIdentityTest, PathsCompareWithoutRegardToCase) {
  EXPECT_TRUE(SameInterfacePath("/dev/hidraw3", "/DEV/HIDRAW3"));
  EXPECT_FALSE(SameInterfacePath("/dev/hidraw3", "/dev/hidraw30"));
  EXPECT_FALSE(SameInterfacePath("/dev/hidraw3", ""));
  EXPECT_TRUE(SameInterfacePath("", ""));
}

}  // namespace
}  // namespace quorix
