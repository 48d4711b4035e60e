#include "platform/stack/x_input_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace quorix {
namespace {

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

bool ReadProperty(Display* display, int device, const char* name, Property& out) {
  const Atom atom = XInternAtom(display, name, True);
  if (atom == None) {
    return false;
  }
  unsigned long after = 0;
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
  std::ostringstream text;
  for (unsigned long k = 0; k < p.count; ++k) {
    float value = 0;
    std::uint32_t bits = 0;
    std::memcpy(&bits, items + 4 * k, sizeof bits);
    std::memcpy(&value, &bits, sizeof value);
    text << (k == 0 ? "" : " ") << value;
  }
  return text.str();
}

// Calls `visit(display, device, node)` for each X input device whose device node is one of
// `eventNodes`; false when no X display can be opened.
template <typename Visit>
bool ForEachPanelDevice(const std::vector<std::string>& eventNodes, Visit visit) {
  if (std::getenv("DISPLAY") == nullptr) {
    return false;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    return false;
  }
  int opcode = 0;
  int event = 0;
  int error = 0;
  int major = 2;
  int minor = 0;
  if (XQueryExtension(display, "XInputExtension", &opcode, &event, &error) &&
      XIQueryVersion(display, &major, &minor) == Success) {
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    for (int k = 0; k < count; ++k) {
      const XIDeviceInfo& d = devices[k];
      const std::string node = StringProperty(display, d.deviceid, "Device Node");
      if (node.empty() ||
          std::find(eventNodes.begin(), eventNodes.end(), node) == eventNodes.end()) {
        continue;
      }
      visit(display, d, node);
    }
    XIFreeDeviceInfo(devices);
  }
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
        if (property == None || floatType == None) {
          return;
        }
        // Format 32 items go to XIChangeProperty as 32-bit values.
        std::uint32_t items[9];
        for (std::size_t k = 0; k < 9; ++k) {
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

}  // namespace quorix
