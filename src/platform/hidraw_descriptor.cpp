/*
 * Fetches a hidraw node's report descriptor, trying sysfs first and the node's ioctls only when
 * that yields nothing. Every failure on either way ends in an empty vector, so the caller cannot
 * tell the causes apart.
 */
#include "platform/hidraw_descriptor.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace quorix {
namespace {

// The largest descriptor the kernel keeps (HID_MAX_DESCRIPTOR_SIZE).
constexpr std::size_t MAX_DESCRIPTOR = HID_MAX_DESCRIPTOR_SIZE;

std::vector<std::uint8_t> FromSysfs(const std::string& name) {
  std::ifstream in("/sys/class/hidraw/" + name + "/device/report_descriptor", std::ios::binary);
  std::vector<std::uint8_t> bytes;
  if (!in) {
    return bytes;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An oversized file is dropped whole, not cut short, and the empty result sends the caller on to
  // FromNode.
  if (bytes.size() > MAX_DESCRIPTOR) {
    bytes.clear();
  }
  return bytes;
}

std::vector<std::uint8_t> FromNode(const std::string& devnode) {
  std::vector<std::uint8_t> bytes;
  const int fd = open(devnode.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return bytes;
  }
  int size = 0;
  hidraw_report_descriptor descriptor{};
  if (ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0 && size > 0 &&
      static_cast<std::size_t>(size) <= MAX_DESCRIPTOR) {
    // The kernel reads size to know how many bytes to copy, so it is set before the call.
    descriptor.size = static_cast<std::uint32_t>(size);
    if (ioctl(fd, HIDIOCGRDESC, &descriptor) == 0) {
      bytes.assign(descriptor.value, descriptor.value + descriptor.size);
    }
  }
  close(fd);
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> HidrawReportDescriptor(const std::string& devnode) {
  const std::string::size_type slash = devnode.rfind('/');
  // "/dev/hidraw3" gives "hidraw3"; a name with another prefix never gets into the sysfs path.
  const std::string name = slash == std::string::npos ? devnode : devnode.substr(slash + 1);
  if (name.rfind("hidraw", 0) != 0) {
    return {};
  }
  std::vector<std::uint8_t> bytes = FromSysfs(name);
  return bytes.empty() ? FromNode(devnode) : bytes;
}

}  // namespace quorix
