/*
 * Reads the screen layout from the X server over one short-lived connection. XDesktopScreens opens
 * the display, turns away servers without RandR 1.5, then walks the active monitors and copies
 * name and place into a DesktopScreen. ReadOutput adds identity, rotation and reflection from the
 * monitor's first output, with the help of OutputIdentity and RotationOf. What Xlib hands out is
 * released before the display is closed, and the result holds only copies.
 */
#include "platform/stack/x_desktop_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <span>

#include "stack/edid.h"

namespace quorix {
namespace {

// A RandR rotation word also carries the reflection bits, so single bits are tested and not the
// whole value: RR_Rotate_90 | RR_Reflect_X is 2 + 16 = 18 and still gives Deg90. A word with none
// of the three bits counts as upright.
ScreenRotation RotationOf(Rotation r) {
  if ((r & RR_Rotate_90) != 0) {
    return ScreenRotation::Deg90;
  }
  if ((r & RR_Rotate_180) != 0) {
    return ScreenRotation::Deg180;
  }
  if ((r & RR_Rotate_270) != 0) {
    return ScreenRotation::Deg270;
  }
  return ScreenRotation::Deg0;
}

EdidIdentity OutputIdentity(Display* display, RROutput output) {
  // True asks only for an atom that exists already; None means that no output can have the
  // property.
  const Atom edidAtom = XInternAtom(display, RR_PROPERTY_RANDR_EDID, True);
  if (edidAtom == None) {
    return {};
  }
  unsigned char* data = nullptr;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  EdidIdentity identity;
  // The length counts 32-bit units, so 256 reads up to 1024 bytes, eight EDID blocks of 128. With
  // format 8 an item is one byte, which lets count serve as the span's length.
  if (XRRGetOutputProperty(display, output, edidAtom, 0, 256, False, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
      data != nullptr && format == 8) {
    if (const auto parsed = ParseEdid(std::span<const std::uint8_t>(data, count))) {
      identity = *parsed;
    }
  }
  // Freed outside the success branch, because data of another format is handed over as well and
  // has to be released.
  if (data != nullptr) {
    XFree(data);
  }
  return identity;
}

// The rotation, reflection and identity of the monitor's first output, when it has one with a
// CRTC (a monitor set by hand over part of an output has none of its own).
void ReadOutput(Display* display, XRRScreenResources* resources, RROutput output,
                DesktopScreen& screen) {
  screen.identity = OutputIdentity(display, output);
  XRROutputInfo* info = XRRGetOutputInfo(display, resources, output);
  if (info == nullptr) {
    return;
  }
  // Without a CRTC the rotation and reflection keep DesktopScreen's defaults; the identity is
  // already set by then.
  if (info->crtc != None) {
    if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, info->crtc)) {
      screen.rotation = RotationOf(crtc->rotation);
      screen.reflectX = (crtc->rotation & RR_Reflect_X) != 0;
      screen.reflectY = (crtc->rotation & RR_Reflect_Y) != 0;
      XRRFreeCrtcInfo(crtc);
    }
  }
  XRRFreeOutputInfo(info);
}

}  // namespace

std::optional<Desktop> XDesktopScreens() {
  if (std::getenv("DISPLAY") == nullptr) {
    return std::nullopt;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    return std::nullopt;
  }
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  // The version is asked only once the extension is known to exist. 1.4 is refused, 1.5 passes.
  if (!XRRQueryExtension(display, &event, &error) ||
      XRRQueryVersion(display, &major, &minor) == 0 || (major == 1 && minor < 5)) {
    XCloseDisplay(display);
    return std::nullopt;
  }
  const Window root = DefaultRootWindow(display);
  Desktop desktop;
  desktop.rootWidth = DisplayWidth(display, DefaultScreen(display));
  desktop.rootHeight = DisplayHeight(display, DefaultScreen(display));
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
  int count = 0;
  // True limits the list to active monitors.
  XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
  for (int k = 0; k < count && monitors != nullptr; ++k) {
    const XRRMonitorInfo& m = monitors[k];
    DesktopScreen screen;
    if (char* name = XGetAtomName(display, m.name)) {
      screen.connector = name;
      XFree(name);
    }
    screen.x = m.x;
    screen.y = m.y;
    screen.width = m.width;
    screen.height = m.height;
    // Without resources or outputs the screen is still listed, with its name and place only.
    if (resources != nullptr && m.noutput > 0) {
      ReadOutput(display, resources, m.outputs[0], screen);
    }
    desktop.screens.push_back(std::move(screen));
  }
  if (monitors != nullptr) {
    XRRFreeMonitors(monitors);
  }
  if (resources != nullptr) {
    XRRFreeScreenResources(resources);
  }
  XCloseDisplay(display);
  return desktop;
}

}  // namespace quorix
