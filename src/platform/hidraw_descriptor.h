// The HID report descriptor of a hidraw node, as the kernel parsed it from the device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorix {

// The report descriptor of the interface behind `devnode` ("/dev/hidraw3"): read from sysfs
// (/sys/class/hidraw/hidraw3/device/report_descriptor, readable by every user), else asked of the
// node itself (HIDIOCGRDESC, which needs read access to it). Empty when neither answers.
std::vector<std::uint8_t> HidrawReportDescriptor(const std::string& devnode);

}  // namespace quorix
