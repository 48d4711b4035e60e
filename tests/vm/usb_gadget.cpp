#include "usb_gadget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace quorix::vm {
namespace {

constexpr const char* GADGETS = "/sys/kernel/config/usb_gadget";
constexpr const char* CONTROLLERS = "/sys/class/udc";
constexpr const char* FUNCTION = "functions/hid.panel";
constexpr const char* CONFIGURATION = "configs/c.1";

// The panel's HID report descriptor: a vendor-defined collection with one 64-byte input and one
// 64-byte output report, without report IDs.
constexpr std::array<std::uint8_t, 27> REPORT_DESCRIPTOR = {
    0x06, 0x00, 0xFF,  // usage page: vendor defined 0xFF00
    0x09, 0x01,        // usage 1
    0xA1, 0x01,        // collection: application
    0x15, 0x00,        //   logical minimum 0
    0x26, 0xFF, 0x00,  //   logical maximum 255
    0x75, 0x08,        //   report size: 8 bits
    0x95, 0x40,        //   report count: 64
    0x09, 0x01,        //   usage 1
    0x81, 0x02,        //   input: data, variable, absolute
    0x95, 0x40,        //   report count: 64
    0x09, 0x01,        //   usage 1
    0x91, 0x02,        //   output: data, variable, absolute
    0xC0,              // end collection
};

std::string Hex4(std::uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04x", value);
  return text;
}

// The first USB device controller, e.g. "dummy_udc.0", or empty.
std::string Controller() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(CONTROLLERS, error)) {
    return entry.path().filename().string();
  }
  return {};
}

}  // namespace

std::string GadgetSupportProblem() {
  if (geteuid() != 0) {
    return "not running as root";
  }
  if (access(GADGETS, W_OK) != 0) {
    return std::string(GADGETS) + " is missing (configfs or libcomposite not loaded)";
  }
  if (Controller().empty()) {
    return "no USB device controller (dummy_hcd not loaded)";
  }
  return {};
}

UsbHidGadget::UsbHidGadget(const GadgetIdentity& identity)
    : m_root(std::string(GADGETS) + "/quorix_panel") {
  const std::string function = m_root + "/" + FUNCTION;
  const std::string configuration = m_root + "/" + CONFIGURATION;
  for (const std::string& dir : {m_root, m_root + "/strings/0x409", function, configuration,
                                 configuration + "/strings/0x409"}) {
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
      Fail("mkdir " + dir);
      return;
    }
  }
  if (!SetIdentity(identity) || !Write("bcdUSB", "0x0200") ||
      !Write("strings/0x409/manufacturer", "Quorix tests") ||
      !Write("strings/0x409/product", "Optical touch panel (USB gadget)") ||
      !Write("strings/0x409/serialnumber", "VM-0001") ||
      !Write(std::string(FUNCTION) + "/protocol", "0") ||
      !Write(std::string(FUNCTION) + "/subclass", "0") ||
      !Write(std::string(FUNCTION) + "/report_length", std::to_string(GADGET_REPORT_LENGTH)) ||
      !Write(std::string(FUNCTION) + "/report_desc",
             std::string(REPORT_DESCRIPTOR.begin(), REPORT_DESCRIPTOR.end())) ||
      !Write(std::string(CONFIGURATION) + "/strings/0x409/configuration", "panel") ||
      !Write(std::string(CONFIGURATION) + "/MaxPower", "100")) {
    return;
  }
  const std::string link = configuration + "/hid.panel";
  if (symlink(function.c_str(), link.c_str()) != 0 && errno != EEXIST) {
    Fail("symlink " + link);
  }
}

UsbHidGadget::~UsbHidGadget() {
  Unplug();
  // Removed in the reverse order of their making; configfs refuses anything else.
  unlink((m_root + "/" + CONFIGURATION + "/hid.panel").c_str());
  rmdir((m_root + "/" + CONFIGURATION + "/strings/0x409").c_str());
  rmdir((m_root + "/" + CONFIGURATION).c_str());
  rmdir((m_root + "/" + FUNCTION).c_str());
  rmdir((m_root + "/strings/0x409").c_str());
  rmdir(m_root.c_str());
}

bool UsbHidGadget::SetIdentity(const GadgetIdentity& identity) {
  if (m_plugged) {
    return Fail("identity changed while plugged");
  }
  return Write("idVendor", Hex4(identity.vendorId)) &&
         Write("idProduct", Hex4(identity.productId)) && Write("bcdDevice", Hex4(identity.release));
}

bool UsbHidGadget::Plug() {
  if (m_plugged) {
    return true;
  }
  const std::string controller = Controller();
  if (controller.empty()) {
    return Fail("no USB device controller");
  }
  m_plugged = Write("UDC", controller);
  return m_plugged;
}

bool UsbHidGadget::Unplug() {
  if (!m_plugged) {
    return true;
  }
  // An empty name unbinds the gadget: the controller reports a disconnect to the host side.
  m_plugged = !Write("UDC", "\n");
  return !m_plugged;
}

std::string UsbHidGadget::DeviceNode() const {
  std::ifstream dev(m_root + "/" + FUNCTION + "/dev");
  std::string majorMinor;
  dev >> majorMinor;
  // The function's "dev" attribute names the character device; its minor is the N of hidgN.
  const auto colon = majorMinor.find(':');
  return colon == std::string::npos ? std::string() : "/dev/hidg" + majorMinor.substr(colon + 1);
}

bool UsbHidGadget::Write(const std::string& relative, const std::string& value) {
  const std::string path = m_root + "/" + relative;
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    return Fail("open " + path);
  }
  const ssize_t written = write(fd, value.data(), value.size());
  const int writeError = errno;
  close(fd);
  if (written != static_cast<ssize_t>(value.size())) {
    errno = writeError;
    return Fail("write " + path);
  }
  return true;
}

bool UsbHidGadget::Fail(const std::string& what) {
  if (m_error.empty()) {
    m_error = what + ": " + std::strerror(errno);
  }
  return false;
}

}  // namespace quorix::vm
