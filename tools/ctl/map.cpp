#include "ctl/map.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/stack/desktop_session.h"
#include "platform/stack/touch_mapping.h"
#include "platform/stack/x_desktop_probe.h"
#include "stack/desktop_session.h"
#include "stack/stack_check.h"
#include "stack/touch_map.h"

namespace quorix {
namespace {

namespace fs = std::filesystem;

constexpr int EXIT_MAPPED = 0;
constexpr int EXIT_NOT_SET = 1;
constexpr int EXIT_BAD = 2;

constexpr const char* USAGE = "quorix-ctl map [--screen NAME] [--persist] [--watch] | --undo";

struct MapOptions {
  std::optional<std::string> screen;
  bool persist = false;
  bool watch = false;
  bool undo = false;
};

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "quorix-ctl: %s\n", message.c_str());
  return status;
}

void Print(const MapStep& step) {
  for (const std::string& line : step.lines) {
    std::printf("%s\n", line.c_str());
  }
  if (!step.error.empty()) {
    std::fprintf(stderr, "quorix-ctl: %s\n", step.error.c_str());
  }
  std::fflush(stdout);
}

// This program's own path, for the autostart entry; "quorix-ctl" (found in PATH) when unknown.
std::string OwnProgram() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string("quorix-ctl") : self.string();
}

// The desktop's screens: RandR's on X11, DRM's connected connectors under Wayland. Nothing when
// there is no desktop to map on (the reason printed).
std::optional<Desktop> Screens(const DesktopSession& session) {
  if (session.onX11) {
    std::optional<Desktop> desktop = XDesktopScreens();
    if (!desktop) {
      Fail(EXIT_NOT_SET, "no X display answers (DISPLAY), or it has no RandR 1.5; nothing set");
    }
    return desktop;
  }
  if (session.kind == DesktopKind::Other) {
    Fail(EXIT_NOT_SET,
         "no desktop to map on: no X display, and no Wayland desktop Quorix knows (GNOME, KDE, "
         "sway, weston; XDG_CURRENT_DESKTOP); nothing set");
    return std::nullopt;
  }
  return DrmDesktopScreens();
}

// The screen chosen, with its EDID identity from DRM when the desktop gave none.
std::optional<DesktopScreen> ChooseScreen(Desktop& desktop, const DesktopSession& session,
                                          const std::optional<std::string>& named,
                                          std::string& message) {
  if (desktop.screens.empty() && named && !session.onX11) {
    // DRM shows no connector (a nested or virtual compositor): the compositor checks the name.
    DesktopScreen screen;
    screen.connector = *named;
    desktop.screens.push_back(screen);
  }
  const ScreenChoice choice = ChooseMapScreen(desktop, named);
  if (!choice.index) {
    message = choice.message;
    return std::nullopt;
  }
  DesktopScreen screen = desktop.screens[*choice.index];
  if (screen.identity.vendor.empty()) {
    for (const DesktopScreen& drm : DrmDesktopScreens().screens) {
      if (drm.connector == screen.connector) {
        screen.identity = drm.identity;
      }
    }
  }
  return screen;
}

// The X matrices once more, after a device of the panel came or the screens changed.
void MapAgainOnX(const std::optional<std::string>& named) {
  std::optional<Desktop> desktop = XDesktopScreens();
  const std::optional<MapPanel> panel = FindMapPanel();
  if (!desktop || !panel) {
    return;
  }
  std::string message;
  const std::optional<DesktopScreen> screen =
      ChooseScreen(*desktop, DesktopSession{DesktopKind::X11, true}, named, message);
  if (!screen) {
    Fail(EXIT_BAD, message);
    return;
  }
  std::optional<TouchMapState> state = LoadTouchMapState(TouchMapStatePath());
  TouchMapState before = state.value_or(TouchMapState{});
  Print(ApplyXMapping(*panel, *desktop, *screen, before));
  if (state) {
    SaveTouchMapState(TouchMapStatePath(), before);
  }
}

int Watch(const MapOptions& options) {
  // Run from the autostart entry, it ends at the next event once --undo has removed the entry.
  const fs::path autostart = TouchMapAutostartPath();
  std::error_code error;
  const bool fromAutostart = fs::exists(autostart, error);
  bool waiting = false;
  const bool watched = WatchXDevicesAndScreens(
      [&] {
        MapAgainOnX(options.screen);
        if (!waiting) {
          waiting = true;
          std::printf("X11: mapping the panel again when it is plugged in or the screens change\n");
          std::fflush(stdout);
        }
      },
      [&] {
        std::error_code e;
        return !fromAutostart || fs::exists(autostart, e);
      });
  return watched ? EXIT_MAPPED : Fail(EXIT_NOT_SET, "no X display answers; nothing watched");
}

int Undo(const DesktopSession& session) {
  const fs::path statePath = TouchMapStatePath();
  std::optional<TouchMapState> state = LoadTouchMapState(statePath);
  if (!state) {
    return Fail(EXIT_NOT_SET, statePath.string() + " is not readable; nothing put back");
  }
  bool done = false;
  bool left = false;
  std::error_code error;
  const fs::path autostart = TouchMapAutostartPath();
  if (fs::remove(autostart, error)) {
    std::printf("X11: %s removed\n", autostart.string().c_str());
    done = true;
  }
  if (!state->xMatrices.empty()) {
    const std::optional<MapPanel> panel = FindMapPanel();
    MapStep step;
    if (panel) {
      step = UndoXMapping(*panel, *state);
    } else {
      step.error = "X11: no panel is attached; its matrices stay kept in " + statePath.string();
    }
    Print(step);
    done = done || step.set;
  }
  if (state->gnome) {
    const MapStep step = UndoGnomeMapping(RunProgram, *state);
    Print(step);
    done = done || step.set;
  }
  if (session.kind == DesktopKind::Weston && geteuid() == 0 &&
      fs::remove(std::string(WESTON_RULE_PATH), error)) {
    RunProgram({"udevadm", "control", "--reload"});
    std::printf("weston: %s removed\n", std::string(WESTON_RULE_PATH).c_str());
    done = true;
  }
  left = !state->xMatrices.empty() || state->gnome.has_value();
  SaveTouchMapState(statePath, *state);
  if (!done && !left) {
    std::printf("nothing to put back: Quorix has not mapped the panel\n");
    return EXIT_MAPPED;
  }
  return left ? EXIT_NOT_SET : EXIT_MAPPED;
}

}  // namespace

int RunMap(int argc, char** argv) {
  MapOptions options;
  for (int k = 0; k < argc; ++k) {
    const std::string_view a = argv[k];
    if (a == "--screen" && k + 1 < argc) {
      options.screen = argv[++k];
    } else if (a == "--persist") {
      options.persist = true;
    } else if (a == "--watch") {
      options.watch = true;
    } else if (a == "--undo") {
      options.undo = true;
    } else {
      return Fail(EXIT_BAD, "unexpected argument '" + std::string(a) + "' (" + USAGE + ")");
    }
  }
  if (options.undo && (options.screen || options.persist || options.watch)) {
    return Fail(EXIT_BAD, std::string("--undo takes no other option (") + USAGE + ")");
  }
  if ((options.persist || options.watch) && options.screen && !IsPlainScreenName(*options.screen)) {
    return Fail(EXIT_BAD, "the screen name '" + *options.screen +
                              "' has characters other than A-Z a-z 0-9 . _ -; not kept");
  }
  const DesktopSession session = CurrentDesktopSession();
  if (options.undo) {
    return Undo(session);
  }
  if (options.watch) {
    if (!session.onX11) {
      return Fail(EXIT_NOT_SET, "--watch keeps an X11 mapping; this session is not on X11");
    }
    return Watch(options);
  }
  std::optional<Desktop> desktop = Screens(session);
  if (!desktop) {
    return EXIT_NOT_SET;
  }
  std::string message;
  const std::optional<DesktopScreen> screen =
      ChooseScreen(*desktop, session, options.screen, message);
  if (!screen) {
    return Fail(EXIT_BAD, message);
  }
  if (options.persist && !IsPlainScreenName(screen->connector)) {
    return Fail(EXIT_BAD, "the screen name '" + screen->connector +
                              "' has characters other than A-Z a-z 0-9 . _ -; not kept");
  }
  const std::optional<MapPanel> panel = FindMapPanel();
  if (!panel) {
    return Fail(EXIT_BAD, "no panel is attached");
  }
  const fs::path statePath = TouchMapStatePath();
  std::optional<TouchMapState> state = LoadTouchMapState(statePath);
  if (!state) {
    return Fail(EXIT_NOT_SET, statePath.string() + " is not readable; nothing set");
  }
  const bool root = geteuid() == 0;
  bool set = false;
  std::vector<MapStep> steps;
  if (session.onX11) {
    steps.push_back(ApplyXMapping(*panel, *desktop, *screen, *state));
  }
  if (session.kind == DesktopKind::Gnome) {
    steps.push_back(ApplyGnomeMapping(
        RunProgram, GnomeTouchscreenPath(panel->vendorId, panel->productId), *screen, *state));
  } else if (session.kind == DesktopKind::Sway && !session.onX11) {
    steps.push_back(ApplySwayMapping(RunProgram, *panel, *screen));
  } else if (session.kind == DesktopKind::Kde && !session.onX11) {
    steps.push_back(KdeMappingSetting(*panel, *screen));
  } else if (session.kind == DesktopKind::Weston) {
    steps.push_back(
        ApplyWestonMapping(RunProgram, *panel, *screen, root, std::string(WESTON_RULE_PATH)));
  }
  for (const MapStep& step : steps) {
    Print(step);
    set = set || step.set;
  }
  SaveTouchMapState(statePath, *state);
  if (options.persist && set && session.kind == DesktopKind::Gnome) {
    std::printf("GNOME: keeps the touchscreen's output itself\n");
  } else if (options.persist && set && session.onX11) {
    if (root) {
      std::printf(
          "X11: as root, this section in /etc/X11/xorg.conf.d/99-quorix-touch-map.conf "
          "maps it from the X server's start (not written; it does not follow a change "
          "of the screens):\n%s",
          XorgTouchMapSection(panel->vendorId, panel->productId,
                              XMapToOutputMatrix(*desktop, *screen))
              .c_str());
    } else {
      const fs::path autostart = TouchMapAutostartPath();
      if (!WriteTextFile(autostart, TouchMapAutostartEntry(OwnProgram(), screen->connector))) {
        Fail(EXIT_NOT_SET, autostart.string() + " could not be written; the mapping is not kept");
      } else {
        std::printf("X11: kept by %s (at log-in, and again when the panel is plugged in)\n",
                    autostart.string().c_str());
      }
    }
  }
  return set ? EXIT_MAPPED : EXIT_NOT_SET;
}

}  // namespace quorix
