// Which desktop runs, from the session's environment: the desktop decides where a touchscreen's
// screen is kept (the X input device's matrix, GNOME's settings, sway's or KWin's configuration,
// a udev property for weston). The environment is read by the platform; here it is only sorted.
#pragma once

#include <optional>
#include <string>

namespace quorix {

// The session's variables as the platform reads them; nothing for one that is not set.
struct SessionEnvironment {
  std::optional<std::string> currentDesktop;  // XDG_CURRENT_DESKTOP: "ubuntu:GNOME", "KDE"...
  std::optional<std::string> sessionType;     // XDG_SESSION_TYPE: "x11", "wayland", "tty"
  std::optional<std::string> swaySocket;      // SWAYSOCK
  std::optional<std::string> waylandDisplay;  // WAYLAND_DISPLAY
  std::optional<std::string> display;         // DISPLAY
};

enum class DesktopKind {
  X11,     // an X session of any other window manager
  Gnome,   // GNOME (mutter), on Xorg or Wayland
  Kde,     // KDE Plasma (KWin), on Xorg or Wayland
  Sway,    // sway
  Weston,  // weston
  Other,   // another Wayland compositor, or no display at all
};

struct DesktopSession {
  DesktopKind kind = DesktopKind::Other;
  // The session's display is an X server (not Xwayland beside a compositor): the panel's X input
  // devices' matrices are what maps its touches.
  bool onX11 = false;
};

// XDG_CURRENT_DESKTOP is a colon-separated list, compared without regard to case: GNOME (also
// "ubuntu:GNOME", "GNOME-Classic:GNOME"), KDE, sway and weston are known by their names, sway
// also by SWAYSOCK. The session is on X11 when XDG_SESSION_TYPE is "x11", or, without a session
// type, when DISPLAY is set and WAYLAND_DISPLAY is not. A desktop known by neither is X11 on X11
// and Other elsewhere.
DesktopSession ClassifyDesktopSession(const SessionEnvironment& environment);

// "X11", "GNOME", "KDE", "sway", "weston", "other".
std::string DesktopKindName(DesktopKind kind);

}  // namespace quorix
