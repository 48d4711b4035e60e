// A composite panel: the dialog opens its vendor interface, however the two interfaces are
// enumerated and in whatever order they arrive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialog/dialog.h"
#include "sim/touch_interface.h"
#include "sim/vendor_interface.h"
#include "support/fake_host.h"
#include "support/fake_link.h"

namespace quorix {
namespace {

// The interfaces present, changed by the test; every open is recorded.
class InterfacesLink : public test_support::FakeLink {
 public:
  std::vector<HidInterfaceInfo> Enumerate() override { return present; }
  bool Open(const std::string& path) override {
    opened.push_back(path);
    return FakeLink::Open(path);
  }
  std::vector<HidInterfaceInfo> present;
  std::vector<std::string> opened;
};

HidInterfaceInfo Interface(const char* path, std::span<const std::uint8_t> descriptor,
                           std::uint16_t vendor = 0x1737) {
  return {vendor, 0x1129, 0x0100, path, {descriptor.begin(), descriptor.end()}};
}

const HidInterfaceInfo kTouch = Interface("/dev/hidraw0", sim::TouchReportDescriptor());
const HidInterfaceInfo kVendor = Interface("/dev/hidraw1", sim::VendorReportDescriptor());

TEST(PanelInterfaceChoiceTest, TheVendorInterfaceIsOpenedThoughTheTouchInterfaceComesFirst) {
  InterfacesLink link;
  link.present = {kTouch, kVendor};
  test_support::FakeHost host;
  Dialog dlg(link, host);
  dlg.OnInitDialog();
  EXPECT_EQ(link.opened, std::vector<std::string>{"/dev/hidraw1"});
  // The touch interface leaving does not close the panel.
  dlg.OnDeviceChange(DeviceChangeEvent::RemoveComplete, "/dev/hidraw0");
  EXPECT_TRUE(link.IsOpen());
}

TEST(PanelInterfaceChoiceTest, ATouchInterfaceOpenedAloneGivesWayToTheVendorInterfaceOnItsArrival) {
  InterfacesLink link;
  test_support::FakeHost host;
  Dialog dlg(link, host);
  dlg.OnInitDialog();
  link.present = {kTouch};
  dlg.OnDeviceChange(DeviceChangeEvent::Arrival, "/dev/hidraw0");
  ASSERT_EQ(link.opened.back(), "/dev/hidraw0");  // alone, it is the first match

  link.present = {kTouch, kVendor};
  dlg.OnDeviceChange(DeviceChangeEvent::Arrival, "/dev/hidraw1");
  EXPECT_EQ(link.opened.back(), "/dev/hidraw1");
  EXPECT_TRUE(link.IsOpen());

  // Once on the vendor interface, arrivals of others change nothing: another device, another
  // panel's vendor interface, the touch interface again.
  link.present = {Interface("/dev/hidraw2", sim::VendorReportDescriptor(), 0x046D), kTouch, kVendor,
                  Interface("/dev/hidraw3", sim::VendorReportDescriptor())};
  const std::size_t opens = link.opened.size();
  for (const char* path : {"/dev/hidraw2", "/dev/hidraw3", "/dev/hidraw0"}) {
    dlg.OnDeviceChange(DeviceChangeEvent::Arrival, path);
  }
  EXPECT_EQ(link.opened.size(), opens);
}

TEST(PanelInterfaceChoiceTest, InterfacesThatCannotBeToldApartKeepTheFirstMatch) {
  InterfacesLink link;
  link.present = {Interface("/dev/hidraw0", {}), Interface("/dev/hidraw1", {})};
  test_support::FakeHost host;
  Dialog dlg(link, host);
  dlg.OnInitDialog();
  dlg.OnDeviceChange(DeviceChangeEvent::Arrival, "/dev/hidraw1");
  EXPECT_EQ(link.opened, std::vector<std::string>{"/dev/hidraw0"});
}

}  // namespace
}  // namespace quorix
