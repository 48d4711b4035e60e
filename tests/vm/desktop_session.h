// A display server in the test VM with the gadget panel's touch interface as an input device.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorix::vm {

class DesktopSession {
 public:
  virtual ~DesktopSession() = default;
  virtual std::string Name() const = 0;  // "x11", "sway"
  // Starts the server with `screens` screens of 1920 x 1080 side by side (the panel's is the
  // right-hand one); the gadget is plugged in already. false: see Error().
  virtual bool Start(int screens) = 0;
  // The screens' names, left to right, as Qt and quorix-ctl map name them.
  virtual std::vector<std::string> ScreenNames() const = 0;
  // NAME=value settings a client of the session needs (DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR,
  // QT_QPA_PLATFORM, SWAYSOCK, ...).
  virtual std::vector<std::string> ClientEnvironment() const = 0;
  // Where the desktop put the newest dialog window: its top-left on the desktop. Nothing where
  // the client's own idea of it holds (X11: Qt places it).
  struct Place {
    int x = 0;
    int y = 0;
  };
  virtual std::optional<Place> NewestDialogPlace() const { return std::nullopt; }
  virtual void Stop() = 0;
  virtual std::string Error() const = 0;
};

std::unique_ptr<DesktopSession> MakeXSession();
std::unique_ptr<DesktopSession> MakeSwaySession();  // sway_session.cpp

}  // namespace quorix::vm
