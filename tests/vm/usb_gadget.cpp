/*
 * Builds a composite HID gadget by making directories and links under configfs and writing its
 * attributes, then attaches it by writing a controller's name into the gadget's UDC attribute. The
 * constructor lays out the whole tree, Plug() and Unplug() switch the binding, and the destructor
 * takes the tree down. Attribute writes go through Write(), and setup failures end in Fail(),
 * which keeps the first message, so one look at Error() after construction is enough.
 */
#include "usb_gadget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "sim/touch_interface.h"

namespace quorix::vm {
namespace {

constexpr const char* GADGETS = "/sys/kernel/config/usb_gadget";
constexpr const char* CONTROLLERS = "/sys/class/udc";
// The functions in the order of their interfaces: the touch interface first, as on the panel.
constexpr const char* TOUCH_FUNCTION = "hid.touch";
constexpr const char* VENDOR_FUNCTION = "hid.panel";
constexpr const char* CONFIGURATION = "configs/c.1";

std::string Function(const char* name) {
  return std::string("functions/") + name;
}

// The prefix, four digits and terminating zero take 7 bytes, so the buffer fits every 16-bit
// value. Leading zeros are kept: 256 gives "0x0100".
std::string Hex4(std::uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04x", value);
  return text;
}

// The first USB device controller, e.g. "dummy_udc.0", or empty.
std::string Controller() {
  std::error_code error;
  // With the error_code overload a missing directory gives an empty range instead of an exception,
  // and the result is then the empty string.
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
  const std::string configuration = m_root + "/" + CONFIGURATION;
  for (const std::string& dir :
       {m_root, m_root + "/strings/0x409", m_root + "/" + Function(TOUCH_FUNCTION),
        m_root + "/" + Function(VENDOR_FUNCTION), configuration,
        configuration + "/strings/0x409"}) {
    // Parents stand before their children in the list, because mkdir makes one level at a time.
    // The kernel itself fills a new gadget directory with strings, functions and configs, so those
    // are not made here. EEXIST is accepted, so a directory already in place is reused.
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
      Fail("mkdir " + dir);
      return;
    }
  }
  // Evaluation stops at the first failed write. The function attributes must be set before the
  // links below exist, because a HID function refuses changes to them once it is linked into a
  // configuration.
  if (!SetIdentity(identity) || !Write("bcdUSB", "0x0200") ||
      !Write("strings/0x409/manufacturer", "Quorix tests") ||
      !Write("strings/0x409/product", "Optical touch panel (USB gadget)") ||
      !Write("strings/0x409/serialnumber", "VM-0001") ||
      !WriteFunction(TOUCH_FUNCTION, sim::TouchReportDescriptor(), sim::TOUCH_REPORT_CAPACITY) ||
      !WriteFunction(VENDOR_FUNCTION, sim::VendorReportDescriptor(), GADGET_REPORT_LENGTH) ||
      !Write(std::string(CONFIGURATION) + "/strings/0x409/configuration", "panel") ||
      !Write(std::string(CONFIGURATION) + "/MaxPower", "100")) {
    return;
  }
  // The interfaces are numbered in the order the functions join the configuration.
  for (const char* name : {TOUCH_FUNCTION, VENDOR_FUNCTION}) {
    const std::string function = m_root + "/" + Function(name);
    const std::string link = configuration + "/" + name;
    if (symlink(function.c_str(), link.c_str()) != 0 && errno != EEXIST) {
      Fail("symlink " + link);
      return;
    }
  }
}

// Results are ignored on purpose of a partial layout: removing an entry that was not made simply
// fails and the next step still runs.
UsbHidGadget::~UsbHidGadget() {
  Unplug();
  // Removed in the reverse order of their making; configfs refuses anything else.
  for (const char* name : {VENDOR_FUNCTION, TOUCH_FUNCTION}) {
    unlink((m_root + "/" + CONFIGURATION + "/" + name).c_str());
  }
  rmdir((m_root + "/" + CONFIGURATION + "/strings/0x409").c_str());
  rmdir((m_root + "/" + CONFIGURATION).c_str());
  for (const char* name : {VENDOR_FUNCTION, TOUCH_FUNCTION}) {
    rmdir((m_root + "/" + Function(name)).c_str());
  }
  rmdir((m_root + "/strings/0x409").c_str());
  rmdir(m_root.c_str());
}

bool UsbHidGadget::WriteFunction(const char* name, std::span<const std::uint8_t> descriptor,
                                 std::size_t reportLength) {
  const std::string function = Function(name);
  // The descriptor is binary. Building the string from iterators keeps its zero bytes, and Write()
  // goes by size(), not by a terminator.
  return Write(function + "/protocol", "0") && Write(function + "/subclass", "0") &&
         Write(function + "/report_length", std::to_string(reportLength)) &&
         Write(function + "/report_desc", std::string(descriptor.begin(), descriptor.end()));
}

bool UsbHidGadget::SetIdentity(const GadgetIdentity& identity) {
  if (m_plugged) {
    return Fail("identity changed while plugged");
  }
  // These are three separate writes, so a failure in a later one leaves the earlier identifiers
  // already changed.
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
  // A failed write leaves m_plugged true, so a later call, or the destructor, tries again.
  return !m_plugged;
}

std::string UsbHidGadget::DeviceNode() const {
  return FunctionNode(VENDOR_FUNCTION);
}

std::string UsbHidGadget::TouchNode() const {
  return FunctionNode(TOUCH_FUNCTION);
}

// A "dev" content of "236:1" gives "/dev/hidg1". If the attribute cannot be read there is no
// colon, and the result is empty.
std::string UsbHidGadget::FunctionNode(const char* name) const {
  std::ifstream dev(m_root + "/" + Function(name) + "/dev");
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
  // The value goes out in a single call because configfs hands each write to the attribute as a
  // complete value; a short count is therefore a failure.
  const ssize_t written = write(fd, value.data(), value.size());
  // close() may overwrite errno, which Fail() turns into the message, so it is saved here and
  // restored below.
  const int writeError = errno;
  close(fd);
  if (written != static_cast<ssize_t>(value.size())) {
    errno = writeError;
    return Fail("write " + path);
  }
  return true;
}

bool UsbHidGadget::Fail(const std::string& what) {
  // Later failures are often consequences of the first, so only the first is kept. The constant
  // false lets callers return the call directly.
  if (m_error.empty()) {
    m_error = what + ": " + std::strerror(errno);
  }
  return false;
}

}  // namespace quorix::vm
