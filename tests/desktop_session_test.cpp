/*
 * Runs ClassifyDesktopSession over a table of made-up session environments and checks the desktop
 * kind and the X11 flag it gives for each, without reading the real environment.
 */
#include "stack/desktop_session.h"

#include <gtest/gtest.h>

namespace quorix {
namespace {

struct SessionCase {
  const char* what;
  SessionEnvironment environment;
  DesktopKind kind;
  // Checked apart from kind because GNOME and Plasma appear in the table with both values; a
  // DISPLAY alone does not decide it, as the Wayland rows that carry ":0" expect false.
  bool onX11;
};

TEST(DesktopSession, IsToldFromTheEnvironment) {
  // An empty string, unlike the {} of the other rows: an empty WAYLAND_DISPLAY must still give
  // X11, just as the bare X server row does.
  const std::string none;
  const SessionCase cases[] = {
      {"GNOME on Wayland (Xwayland's DISPLAY too)",
       {"GNOME", "wayland", {}, "wayland-0", ":0"},
       DesktopKind::Gnome,
       false},
      {"Ubuntu's GNOME on Xorg", {"ubuntu:GNOME", "x11", {}, {}, ":0"}, DesktopKind::Gnome, true},
      {"GNOME Classic", {"GNOME-Classic:GNOME", "x11", {}, {}, ":1"}, DesktopKind::Gnome, true},
      {"Plasma on Wayland", {"KDE", "wayland", {}, "wayland-0", ":1"}, DesktopKind::Kde, false},
      {"Plasma on Xorg", {"KDE", "x11", {}, {}, ":0"}, DesktopKind::Kde, true},
      {"sway by name", {"sway", "wayland", {}, "wayland-1", {}}, DesktopKind::Sway, false},
      {"sway by its socket alone",
       {{}, {}, "/run/user/1000/sway-ipc.sock", "wayland-1", ":0"},
       DesktopKind::Sway,
       false},
      {"weston", {"Weston", "wayland", {}, "wayland-0", {}}, DesktopKind::Weston, false},
      {"openbox on Xorg", {"openbox", "x11", {}, {}, ":0"}, DesktopKind::X11, true},
      {"a bare X server", {{}, {}, {}, {}, ":99"}, DesktopKind::X11, true},
      {"X with an empty WAYLAND_DISPLAY", {{}, {}, {}, none, ":99"}, DesktopKind::X11, true},
      {"another compositor",
       {"Hyprland", "wayland", {}, "wayland-1", {}},
       DesktopKind::Other,
       false},
      {"a text console", {{}, "tty", {}, {}, {}}, DesktopKind::Other, false},
      {"nothing at all", {}, DesktopKind::Other, false},
  };
  for (const SessionCase& c : cases) {
    const DesktopSession session = ClassifyDesktopSession(c.environment);
    // EXPECT rather than ASSERT, so a failing row is named by its text and the remaining rows
    // still run.
    EXPECT_EQ(session.kind, c.kind) << c.what;
    EXPECT_EQ(session.onX11, c.onX11) << c.what;
  }
}

}  // namespace
}  // namespace quorix
