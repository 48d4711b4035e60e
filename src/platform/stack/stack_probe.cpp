/*
 * Gathers the facts for the stack check and judges none of them. The panel's input devices are
 * found through udev by comparing USB devices: the hidraw node and an event node belong together
 * when they have the same USB device above them. The udev rules are searched as plain text, and
 * GNOME's setting is asked of the gsettings program. What cannot be read is left out, as an empty
 * list, an empty text or no value.
 */
#include "platform/stack/stack_probe.h"

#include <libudev.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace quorix {
namespace {

// One deleter serves the three libudev types; the overload for the pointer's type picks the
// matching unref.
struct UdevDeleter {
  void operator()(udev* u) const { udev_unref(u); }
  void operator()(udev_device* d) const { udev_device_unref(d); }
  void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevDeleter>;

std::string Text(const char* value) {
  return value != nullptr ? value : "";
}

// The syspath of the USB device above a device, empty when there is none. The parent belongs to
// the child and is not unreferenced here.
std::string UsbDeviceOf(udev_device* device) {
  // The search climbs past the interface to the whole USB device, which is what separate
  // interfaces of one panel have in common.
  udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
  return usb != nullptr ? Text(udev_device_get_syspath(usb)) : "";
}

}  // namespace

std::vector<PanelInputDevice> PanelInputDevices(const std::string& hidrawPath) {
  std::vector<PanelInputDevice> found;
  UdevPtr<udev> u(udev_new());
  if (!u) {
    return found;
  }
  // udev looks a device up by its kernel name, so "/dev/hidraw3" becomes "hidraw3".
  const std::string sysname = std::filesystem::path(hidrawPath).filename().string();
  UdevPtr<udev_device> hidraw(
      udev_device_new_from_subsystem_sysname(u.get(), "hidraw", sysname.c_str()));
  const std::string panelUsb = hidraw ? UsbDeviceOf(hidraw.get()) : "";
  // This must come before the comparison below. Event nodes without a USB device also give "", so
  // an empty panelUsb would match each of them.
  if (panelUsb.empty()) {
    return found;
  }
  UdevPtr<udev_enumerate> list(udev_enumerate_new(u.get()));
  udev_enumerate_add_match_subsystem(list.get(), "input");
  udev_enumerate_add_match_sysname(list.get(), "event*");
  udev_enumerate_scan_devices(list.get());
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(list.get())) {
    UdevPtr<udev_device> event(
        udev_device_new_from_syspath(u.get(), udev_list_entry_get_name(entry)));
    if (!event || UsbDeviceOf(event.get()) != panelUsb) {
      continue;
    }
    PanelInputDevice d;
    d.node = Text(udev_device_get_devnode(event.get()));
    // The name is an attribute of the parent input device, not of the event node. The parent
    // belongs to the event and gets no UdevPtr.
    udev_device* input =
        udev_device_get_parent_with_subsystem_devtype(event.get(), "input", nullptr);
    d.name = input != nullptr ? Text(udev_device_get_sysattr_value(input, "name")) : "";
    // The temporary string gives libudev a terminated text and lives until the end of the
    // statement, after Text has made its copy.
    d.calibrationMatrix = Text(
        udev_device_get_property_value(event.get(), std::string(UDEV_CALIBRATION_MATRIX).c_str()));
    d.output = Text(udev_device_get_property_value(event.get(), std::string(UDEV_OUTPUT).c_str()));
    found.push_back(std::move(d));
  }
  return found;
}

UdevRuleFiles UdevRulesNamingStackProperties() {
  UdevRuleFiles files;
  for (const char* dir :
       {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/lib/udev/rules.d", "/lib/udev/rules.d"}) {
    std::error_code error;
    // With the error_code, a directory that cannot be opened gives an empty range instead of an
    // exception, so a system lacking some of the four is no trouble.
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
      if (entry.path().extension() != ".rules") {
        continue;
      }
      std::ifstream in(entry.path());
      const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      // Any mention counts, even one in a comment of the rule file, and a file that names both
      // properties goes into both lists.
      if (text.find(UDEV_CALIBRATION_MATRIX) != std::string::npos) {
        files.calibrationMatrix.push_back(entry.path().string());
      }
      if (text.find(UDEV_OUTPUT) != std::string::npos) {
        files.output.push_back(entry.path().string());
      }
    }
  }
  return files;
}

std::optional<std::string> GnomeTouchscreenOutput(const std::string& path) {
  // The path is made of hex digits, colons and slashes (GnomeTouchscreenPath): nothing to quote.
  const std::string command =
      "gsettings get " + std::string(GNOME_TOUCHSCREEN_SCHEMA) + ":" + path + " output 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return std::nullopt;
  }
  std::string out;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) {
    out += chunk;
  }
  // The shell's status is not zero when gsettings is missing or refuses the schema; its message
  // went to /dev/null, so this is the only sign of it.
  if (pclose(pipe) != 0 || out.empty()) {
    return std::nullopt;
  }
  // Only the line end and trailing spaces go; the quotes gsettings prints around a string stay for
  // the reader of the value.
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
    out.pop_back();
  }
  return out;
}

}  // namespace quorix
