// A USB HID device made by this machine's kernel: a configfs gadget with one HID function on the
// dummy USB controller (dummy_hcd). Once plugged, the kernel's own USB host side enumerates it
// like any USB device -- usbhid binds it, hidraw makes a node, udev announces it -- while the
// device side reads and writes its reports through /dev/hidgN. Needs root, configfs mounted on
// /sys/kernel/config and the modules libcomposite, usb_f_hid and dummy_hcd: the test VM has them.
#pragma once

#include <cstdint>
#include <string>

namespace quorix::vm {

// The device descriptor's identifiers: idVendor, idProduct and bcdDevice (the release number).
struct GadgetIdentity {
  std::uint16_t vendorId = 0x1737;
  std::uint16_t productId = 0x1129;
  std::uint16_t release = 0x0100;
};

// Length of the one input and the one output report, which carry no report ID.
inline constexpr std::size_t GADGET_REPORT_LENGTH = 64;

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
  // The device side's node, e.g. "/dev/hidg0" (it exists while plugged).
  std::string DeviceNode() const;

 private:
  bool Write(const std::string& relative, const std::string& value);
  bool Fail(const std::string& what);

  std::string m_root;
  std::string m_error;
  bool m_plugged = false;
};

}  // namespace quorix::vm
