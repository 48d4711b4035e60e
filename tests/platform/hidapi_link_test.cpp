// The hidapi link and the udev monitor on a machine that need not have any HID device: what
// must hold with no panel attached.
#include "platform/hidapi_link.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>

#include "base/report_format.h"
#include "platform/udev_monitor.h"

namespace quorix {
namespace {

TEST(HidapiLink, EnumeratesAndRefusesWithoutAnOpenDevice) {
  HidapiLink link;
  for (const HidInterfaceInfo& info : link.Enumerate()) {
    EXPECT_FALSE(info.path.empty());
  }

  std::array<std::uint8_t, REPORT_SIZE> report{};
  report[1] = 0x01;
  EXPECT_FALSE(link.Write(report.data(), report.size())) << "nothing open";
  EXPECT_FALSE(link.Open("/dev/quorix-no-such-hidraw"));
  EXPECT_NE(link.OpenError().find("No such file or directory"), std::string::npos)
      << link.OpenError();
  EXPECT_FALSE(link.Write(report.data(), report.size())) << "the open failed";
  link.Close();
  link.Close();  // harmless when nothing is open
  EXPECT_FALSE(link.Write(nullptr, 0));
}

TEST(HidapiLink, ReaderStartsAndStopsWithNothingOpen) {
  std::atomic<int> reads{0};
  {
    HidapiLink first;
    HidapiLink second;  // two links share the library
    first.StartReading([&](const std::uint8_t*, std::size_t) { ++reads; });
    first.StartReading([&](const std::uint8_t*, std::size_t) { ++reads; });  // ignored
    EXPECT_FALSE(first.Open("/dev/quorix-no-such-hidraw"));
    first.Close();
    second.Enumerate();
  }
  EXPECT_EQ(reads.load(), 0);
  HidapiLink again;  // the library can be taken up again after the last link went
  again.Enumerate();
}

TEST(UdevMonitor, StartsWhereUdevIsReachableAndStopsEitherWay) {
  UdevMonitor monitor;
  // Without a udev daemon Start may fail; the program then simply gets no notifications.
  const bool started = monitor.Start([](DeviceChangeEvent, const std::string&) {});
  if (started) {
    EXPECT_FALSE(monitor.Start([](DeviceChangeEvent, const std::string&) {})) << "once only";
  }
  UdevMonitor unused;  // never started
}

}  // namespace
}  // namespace quorix
