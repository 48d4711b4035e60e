// The X session of the VM's desktop run: Xorg with the dummy video driver and libinput
// (tests/vm/desktop/xorg.conf), which finds the gadget's touch interface through udev as on a
// desktop. Two screens are one 3840 x 1080 X screen split into two RandR monitors, as a desktop
// with two monitors side by side shows them to its clients; one screen is a 1920 x 1080 X screen.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app_process.h"
#include "desktop_session.h"

namespace quorix::vm {
namespace {

using namespace std::chrono_literals;

constexpr const char* XORG = "/usr/lib/xorg/Xorg";
constexpr const char* CONFIG = "/etc/X11/xorg.conf";
constexpr const char* DISPLAY_NAME = ":0";
constexpr const char* LOG = "/tmp/quorix-xorg.log";
// Under software emulation Xorg takes about a second to accept connections.
constexpr auto START_LIMIT = 30s;
// Xorg adds the input devices that udev lists at its start; later ones as udev announces them.
constexpr auto TOUCH_DEVICE_LIMIT = 10s;

// The names of the errors Xorg wrote into its log, "(EE)" lines, at most a few.
std::string LoggedErrors() {
  std::ifstream log(LOG);
  std::string errors;
  int count = 0;
  for (std::string line; std::getline(log, line) && count < 8;) {
    if (line.find("(EE)") != std::string::npos) {
      errors += "\n  " + line;
      ++count;
    }
  }
  return errors;
}

// Ignores X errors: a monitor that cannot be set shows in the monitors read back.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

class XSession : public DesktopSession {
 public:
  ~XSession() override { Stop(); }

  std::string Name() const override { return "x11"; }

  bool Start(int screens) override {
    Stop();
    m_error.clear();
    m_names.clear();
    if (screens != 1 && screens != 2) {
      m_error = "the X session has one or two screens, not " + std::to_string(screens);
      return false;
    }
    mkdir("/var/lib/xkb", 0755);  // where Xorg keeps the keyboard maps xkbcomp compiles
    // What Xorg says goes to its log.
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    m_server =
        Spawn({XORG, DISPLAY_NAME, "-config", CONFIG, "-layout", screens == 2 ? "two" : "one",
               "-noreset", "-nolisten", "tcp", "-s", "0", "-logfile", LOG, "-novtswitch"},
              EnvironmentWith({}), null, null);
    close(null);
    if (m_server < 0) {
      m_error = "cannot start Xorg";
      return false;
    }
    Display* display = Connect();
    if (display == nullptr) {
      return false;
    }
    XSetErrorHandler(IgnoreXError);
    if (screens == 2) {
      SplitIntoMonitors(display);
    }
    m_names = MonitorNames(display);
    const bool touch = WaitForTouchDevice(display);
    XCloseDisplay(display);
    if (static_cast<int>(m_names.size()) != screens) {
      m_error = "the X screen shows " + std::to_string(m_names.size()) + " monitors, not " +
                std::to_string(screens);
      return false;
    }
    if (!touch) {
      m_error = "Xorg took no touchscreen as an input device within " +
                std::to_string(TOUCH_DEVICE_LIMIT.count()) + " s" + LoggedErrors();
      return false;
    }
    return true;
  }

  std::vector<std::string> ScreenNames() const override { return m_names; }

  std::vector<std::string> ClientEnvironment() const override {
    return {std::string("DISPLAY=") + DISPLAY_NAME, "QT_QPA_PLATFORM=xcb"};
  }

  void Stop() override {
    if (m_server <= 0) {
      return;
    }
    kill(m_server, SIGTERM);
    int status = 0;
    for (int waited = 0; waitpid(m_server, &status, WNOHANG) == 0; waited += 50) {
      if (waited >= 5000) {
        kill(m_server, SIGKILL);
        waitpid(m_server, &status, 0);
        break;
      }
      std::this_thread::sleep_for(50ms);
    }
    m_server = -1;
  }

  std::string Error() const override { return m_error; }

 private:
  // Connects once the server accepts connections; nullptr (and the error) when it ended or did
  // not within the limit.
  Display* Connect() {
    const auto deadline = std::chrono::steady_clock::now() + START_LIMIT;
    while (std::chrono::steady_clock::now() < deadline) {
      if (Display* display = XOpenDisplay(DISPLAY_NAME)) {
        return display;
      }
      int status = 0;
      if (waitpid(m_server, &status, WNOHANG) == m_server) {
        m_server = -1;
        m_error = "Xorg ended at its start (see " + std::string(LOG) + ")" + LoggedErrors();
        return nullptr;
      }
      std::this_thread::sleep_for(100ms);
    }
    m_error = "Xorg accepted no connection within " + std::to_string(START_LIMIT.count()) + " s" +
              LoggedErrors();
    return nullptr;
  }

  // Two monitors of 1920 x 1080 side by side; the left one takes the output, which replaces the
  // output's own monitor.
  static void SplitIntoMonitors(Display* display) {
    const Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResources(display, root);
    const RROutput output =
        resources != nullptr && resources->noutput > 0 ? resources->outputs[0] : None;
    if (resources != nullptr) {
      XRRFreeScreenResources(resources);
    }
    const std::pair<const char*, int> monitors[] = {{"LEFT-1", 0}, {"RIGHT-1", 1920}};
    for (const auto& [name, x] : monitors) {
      const bool first = x == 0;
      XRRMonitorInfo* monitor = XRRAllocateMonitor(display, first && output != None ? 1 : 0);
      monitor->name = XInternAtom(display, name, False);
      monitor->primary = first ? True : False;
      if (first && output != None) {
        monitor->outputs[0] = output;
      }
      monitor->x = x;
      monitor->y = 0;
      monitor->width = 1920;
      monitor->height = 1080;
      // 96 dots an inch.
      monitor->mwidth = 1920 * 254 / 960;
      monitor->mheight = 1080 * 254 / 960;
      XRRSetMonitor(display, root, monitor);
      XRRFreeMonitors(monitor);
    }
    XSync(display, False);
  }

  // The RandR monitors, left to right.
  static std::vector<std::string> MonitorNames(Display* display) {
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    std::vector<std::pair<int, std::string>> found;
    for (int k = 0; k < count; ++k) {
      char* name = XGetAtomName(display, monitors[k].name);
      found.emplace_back(monitors[k].x, name != nullptr ? name : "");
      XFree(name);
    }
    if (monitors != nullptr) {
      XRRFreeMonitors(monitors);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (auto& [x, name] : found) {
      names.push_back(std::move(name));
    }
    return names;
  }

  // Whether an input device with a touch class (a direct touch device: a touchscreen) is there.
  static bool HasTouchDevice(Display* display) {
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    bool found = false;
    for (int k = 0; k < count && !found; ++k) {
      for (int c = 0; c < devices[k].num_classes; ++c) {
        const auto* touch = reinterpret_cast<const XITouchClassInfo*>(devices[k].classes[c]);
        found = found || (touch->type == XITouchClass && touch->mode == XIDirectTouch);
      }
    }
    XIFreeDeviceInfo(devices);
    return found;
  }

  static bool WaitForTouchDevice(Display* display) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 2;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success) {
      return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + TOUCH_DEVICE_LIMIT;
    while (!HasTouchDevice(display)) {
      if (std::chrono::steady_clock::now() >= deadline) {
        return false;
      }
      std::this_thread::sleep_for(100ms);
    }
    return true;
  }

  pid_t m_server = -1;
  std::vector<std::string> m_names;
  std::string m_error;
};

}  // namespace

std::unique_ptr<DesktopSession> MakeXSession() {
  return std::make_unique<XSession>();
}

}  // namespace quorix::vm
