// A USB HID device made by this machine's kernel: a configfs gadget on the dummy USB controller
// (dummy_hcd), composite like the panel: its touch interface first, its vendor interface second,
// two HID functions in one configuration. Once plugged, the kernel's own USB host side enumerates
// it like any USB device -- usbhid binds both interfaces, hidraw makes a node for each, udev
// announces them -- while the device side reads and writes each interface's reports through its
// /dev/hidgN. Needs root, configfs mounted on /sys/kernel/config and the modules libcomposite,
// usb_f_hid and dummy_hcd: the test VM has them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "sim/vendor_interface.h"

namespace quorix::vm {

// The device descriptor's identifiers: idVendor, idProduct and bcdDevice (the release number).
struct GadgetIdentity {
  std::uint16_t vendorId = 0x1737;
  std::uint16_t productId = 0x1129;
  std::uint16_t release = 0x0100;
};

// Length of the vendor interface's one input and one output report, which carry no report ID.
inline constexpr std::size_t GADGET_REPORT_LENGTH = sim::VENDOR_REPORT_LENGTH;

// Empty when this system can make USB gadgets; otherwise why not.
std::string GadgetSupportProblem();

class UsbHidGadget {
 public:
  // Lays out the gadget in configfs, unplugged. Check Error() afterwards.
  explicit UsbHidGadget(const GadgetIdentity& identity);
  ~UsbHidGadget();  // unplugs and removes the gadget
  UsbHidGadget(const UsbHidGadget&) = delete;
  UsbHidGadget& operator=(const UsbHidGadget&) = delete;

  // The first thing that went wrong, or empty.
  const std::string& Error() const { return m_error; }
  // Changes the identifiers; only while unplugged.
  bool SetIdentity(const GadgetIdentity& identity);
  // Binds the gadget to the controller: to the host side it is plugged in.
  bool Plug();
  // Unbinds it: to the host side it is pulled out.
  bool Unplug();
  bool Plugged() const { return m_plugged; }
  // The device side's node of the vendor interface, e.g. "/dev/hidg1", and of the touch
  // interface (they exist while plugged).
  std::string DeviceNode() const;
  std::string TouchNode() const;

 private:
  // Sets up one HID function: its report descriptor and the length of its longest report.
  bool WriteFunction(const char* name, std::span<const std::uint8_t> descriptor,
                     std::size_t reportLength);
  std::string FunctionNode(const char* name) const;
  bool Write(const std::string& relative, const std::string& value);
  bool Fail(const std::string& what);

  std::string m_root;
  std::string m_error;
  bool m_plugged = false;
};

}  // namespace quorix::vm
