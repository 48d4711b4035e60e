/*
 * Finds the panel's X input devices by their device node and reads or changes their properties,
 * and waits for changes of devices and screens. PanelXInputDevices and SetPanelXTransformation
 * both go through ForEachPanelDevice, which opens a display, calls the visitor for the matching
 * devices and closes the display again; they differ only in the visitor. WatchXDevicesAndScreens
 * keeps a display of its own open and blocks in its event loop until keepOn ends it.
 */
#include "platform/stack/x_input_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace quorix {
namespace {

// Owns the buffer Xlib allocates for a property and frees it with XFree. Copying is deleted
// because two owners would free the same buffer twice.
struct Property {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned char* data = nullptr;
  Property() = default;
  Property(const Property&) = delete;
  Property& operator=(const Property&) = delete;
  ~Property() {
    if (data != nullptr) {
      XFree(data);
    }
  }
};

// Fills `out` directly from Xlib, so it should be a fresh Property: a buffer already held there
// would be overwritten without being freed. True means the type and format are still for the
// caller to check.
bool ReadProperty(Display* display, int device, const char* name, Property& out) {
  const Atom atom = XInternAtom(display, name, True);
  if (atom == None) {
    return false;
  }
  unsigned long after = 0;
  // The length is in 32-bit units: 64 of them are 256 bytes, while a matrix of nine floats takes
  // 36.
  return XIGetProperty(display, device, atom, 0, 64, False, AnyPropertyType, &out.type, &out.format,
                       &out.count, &after, &out.data) == Success &&
         out.data != nullptr;
}

std::string StringProperty(Display* display, int device, const char* name) {
  Property p;
  if (!ReadProperty(display, device, name, p) || p.type != XA_STRING || p.format != 8) {
    return "";
  }
  std::string text(reinterpret_cast<const char*>(p.data), p.count);
  // Cuts the text at the first NUL, since a count that includes the terminator would make the
  // comparison with a plain path fail.
  text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
  return text;
}

// A float matrix property as space-separated numbers; empty when absent or not floats.
std::string MatrixProperty(Display* display, int device, const char* name) {
  Property p;
  const Atom floatType = XInternAtom(display, "FLOAT", True);
  if (!ReadProperty(display, device, name, p) || p.type != floatType || p.format != 32) {
    return "";
  }
  // XIGetProperty hands format 32 data over as 32-bit items (XGetWindowProperty's come as long).
  const unsigned char* items = p.data;
  // The stream's default precision of six digits applies: the identity reads "1 0 0 0 1 0 0 0 1",
  // and a third reads 0.333333.
  std::ostringstream text;
  for (unsigned long k = 0; k < p.count; ++k) {
    float value = 0;
    std::uint32_t bits = 0;
    // Copied bytewise because the buffer is typed as unsigned char; item k starts at byte 4 * k,
    // so the last of nine starts at 32.
    std::memcpy(&bits, items + 4 * k, sizeof bits);
    std::memcpy(&value, &bits, sizeof value);
    text << (k == 0 ? "" : " ") << value;
  }
  return text.str();
}

// Calls `visit(display, device, node)` for each X input device whose device node is one of
// `eventNodes`; false when no X display can be opened.
// The X display named by DISPLAY; null when it is unset or no X server answers.
Display* OpenXDisplay() {
  return std::getenv("DISPLAY") != nullptr ? XOpenDisplay(nullptr) : nullptr;
}

// Whether the display has XInput 2, with the extension's opcode in `opcode`.
bool HasXInput2(Display* display, int& opcode) {
  int event = 0;
  int error = 0;
  // These go in as the version the client supports and come back as the server's. XInput 2 expects
  // this exchange before its other requests.
  int major = 2;
  int minor = 0;
  return XQueryExtension(display, "XInputExtension", &opcode, &event, &error) &&
         XIQueryVersion(display, &major, &minor) == Success;
}

template <typename Visit>
bool ForEachPanelDevice(const std::vector<std::string>& eventNodes, Visit visit) {
  Display* display = OpenXDisplay();
  if (display == nullptr) {
    return false;
  }
  // A display without XInput 2 still counts as opened: the visitor is not called and the result is
  // true, which callers see as no devices and not as no display.
  if (int opcode = 0; HasXInput2(display, opcode)) {
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    for (int k = 0; k < count; ++k) {
      const XIDeviceInfo& d = devices[k];
      const std::string node = StringProperty(display, d.deviceid, "Device Node");
      // A device without the property gives an empty node and is passed over, even if eventNodes
      // held an empty string.
      if (node.empty() ||
          std::find(eventNodes.begin(), eventNodes.end(), node) == eventNodes.end()) {
        continue;
      }
      // The visitor runs while the display and the device list are open. It has to copy what it
      // wants to keep, because `d` and its name are freed after the loop.
      visit(display, d, node);
    }
    XIFreeDeviceInfo(devices);
  }
  // Waits until the server has handled the requests the visitor queued, such as XIChangeProperty,
  // which has no reply of its own.
  XSync(display, False);
  XCloseDisplay(display);
  return true;
}

}  // namespace

std::optional<std::vector<PanelXInputDevice>> PanelXInputDevices(
    const std::vector<std::string>& eventNodes) {
  std::vector<PanelXInputDevice> found;
  const bool opened = ForEachPanelDevice(
      eventNodes, [&](Display* display, const XIDeviceInfo& d, const std::string& node) {
        // A device lacking one of the matrices is still listed, with an empty string in its place.
        found.push_back({d.deviceid, d.name != nullptr ? d.name : "", node,
                         MatrixProperty(display, d.deviceid, X_TRANSFORMATION_MATRIX.data()),
                         MatrixProperty(display, d.deviceid, X_LIBINPUT_CALIBRATION.data())});
      });
  if (!opened) {
    return std::nullopt;
  }
  return found;
}

std::optional<int> SetPanelXTransformation(const std::vector<std::string>& eventNodes,
                                           const XMatrix& matrix) {
  int set = 0;
  const bool opened = ForEachPanelDevice(
      eventNodes, [&](Display* display, const XIDeviceInfo& d, const std::string&) {
        const Atom property = XInternAtom(display, X_TRANSFORMATION_MATRIX.data(), True);
        const Atom floatType = XInternAtom(display, "FLOAT", True);
        // If either name was never interned on this server there is nothing to set, and the device
        // is not counted.
        if (property == None || floatType == None) {
          return;
        }
        // Format 32 items go to XIChangeProperty as 32-bit values.
        std::uint32_t items[9];
        for (std::size_t k = 0; k < 9; ++k) {
          // Narrowed to float first, because the FLOAT property holds 32-bit items and the bit
          // pattern is copied as it stands.
          const float value = static_cast<float>(matrix[k]);
          std::memcpy(&items[k], &value, sizeof value);
        }
        XIChangeProperty(display, d.deviceid, property, floatType, 32, XIPropModeReplace,
                         reinterpret_cast<unsigned char*>(items), 9);
        ++set;
      });
  if (!opened) {
    return std::nullopt;
  }
  return set;
}

bool WatchXDevicesAndScreens(const std::function<void()>& changed,
                             const std::function<bool()>& keepOn) {
  Display* display = OpenXDisplay();
  if (display == nullptr) {
    return false;
  }
  int opcode = 0;
  if (!HasXInput2(display, opcode)) {
    XCloseDisplay(display);
    return false;
  }
  int error = 0;
  const Window root = DefaultRootWindow(display);
  // One bit per event type; XIMaskLen gives the bytes needed to hold the bit of the highest type.
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_HierarchyChanged);
  XIEventMask mask{XIAllDevices, static_cast<int>(sizeof bits), bits};
  XISelectEvents(display, root, &mask, 1);
  int randrEvent = 0;
  // RandR is optional here: without it the wait goes on for input devices alone.
  const bool randr = XRRQueryExtension(display, &randrEvent, &error) != 0;
  if (randr) {
    XRRSelectInput(display, root, RRScreenChangeNotifyMask);
  }
  // The selections reach the server before the first call of `changed`. In the other order a
  // device added between the two would go unnoticed.
  XSync(display, False);
  changed();
  // Xlib ends the process when the display goes away (the session's end).
  while (true) {
    XEvent e;
    XNextEvent(display, &e);
    bool relevant = false;
    // XInput 2 events arrive as generic events, told apart by the extension's opcode. Their data
    // has to be fetched with XGetEventData and given back with XFreeEventData.
    if (e.xcookie.type == GenericEvent && e.xcookie.extension == opcode &&
        XGetEventData(display, &e.xcookie)) {
      if (e.xcookie.evtype == XI_HierarchyChanged) {
        const auto* hierarchy = static_cast<const XIHierarchyEvent*>(e.xcookie.data);
        // Only additions and enabling count; a hierarchy event that merely reports a removal is
        // ignored.
        relevant = (hierarchy->flags & (XISlaveAdded | XIDeviceEnabled)) != 0;
      }
      XFreeEventData(display, &e.xcookie);
    } else if (randr && e.type == randrEvent + RRScreenChangeNotify) {
      // Brings Xlib's own record of the screen size up to date, which it does not do by itself.
      XRRUpdateConfiguration(&e);
      relevant = true;
    }
    if (!relevant) {
      continue;
    }
    // Asked only after a relevant event, so a change of its answer takes effect at the next one,
    // and `changed` is then not called again.
    if (!keepOn()) {
      break;
    }
    changed();
  }
  XCloseDisplay(display);
  return true;
}

}  // namespace quorix
