/*
 * Maps the panel's touches to one screen and puts that back later, joining what the desktop steps
 * did into one status with lines and errors. Mapping settles the session, its screens, the chosen
 * screen, the panel and the saved state in that order, and returns before any setting is made if
 * one of them fails. That state is loaded once, passed by reference through the steps, which
 * change it as they go, and saved after the last of them. Undoing follows what the state holds
 * more than the desktop that runs now, so a map made in another session can still be found.
 */
#include "platform/stack/touch_map_run.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/stack/desktop_session.h"
#include "platform/stack/kwin_input.h"
#include "platform/stack/x_desktop_probe.h"
#include "stack/expected_mapping.h"
#include "stack/stack_check.h"
#include "stack/touch_map.h"

namespace quorix {
namespace {

namespace fs = std::filesystem;

MapOutcome Refused(int status, std::string error) {
  MapOutcome outcome;
  outcome.status = status;
  outcome.errors.push_back(std::move(error));
  return outcome;
}

// A step can bring lines and an error together, as when sway takes one input and refuses another,
// so both are carried over.
void Add(MapOutcome& outcome, const MapStep& step) {
  outcome.lines.insert(outcome.lines.end(), step.lines.begin(), step.lines.end());
  if (!step.error.empty()) {
    outcome.errors.push_back(step.error);
  }
}

std::string NotKept(const std::string& name) {
  return "the screen name '" + name + "' has characters other than A-Z a-z 0-9 . _ -; not kept";
}

}  // namespace

std::optional<Desktop> MapScreens(const DesktopSession& session, std::string& error) {
  // X11 is looked at before the desktop's kind, so an X session of a desktop Quorix does not know
  // still gets its screens from RandR.
  if (session.onX11) {
    std::optional<Desktop> desktop = XDesktopScreens();
    if (!desktop) {
      error = "no X display answers (DISPLAY), or it has no RandR 1.5; nothing set";
    }
    return desktop;
  }
  if (session.kind == DesktopKind::Other) {
    error =
        "no desktop to map on: no X display, and no Wayland desktop Quorix knows (GNOME, KDE, "
        "sway, weston; XDG_CURRENT_DESKTOP); nothing set";
    return std::nullopt;
  }
  return DrmDesktopScreens();
}

std::optional<DesktopScreen> ChooseScreen(Desktop& desktop, const DesktopSession& session,
                                          const std::optional<std::string>& named,
                                          std::string& message) {
  // Not done on X11, where the matrix is computed from the screen's place in the desktop, which a
  // bare name does not give.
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
  // ApplyGnomeMapping names the screen by its EDID identity and gives up without a vendor. The
  // identity goes into the copy that is returned; `desktop` is left as it was.
  if (screen.identity.vendor.empty()) {
    for (const DesktopScreen& drm : DrmDesktopScreens().screens) {
      if (drm.connector == screen.connector) {
        screen.identity = drm.identity;
      }
    }
  }
  return screen;
}

MapOutcome MapTouches(const MapRequest& request) {
  if (request.persist && request.screen && !IsPlainScreenName(*request.screen)) {
    return Refused(MAP_REFUSED, NotKept(*request.screen));
  }
  const DesktopSession session = CurrentDesktopSession();
  std::string error;
  std::optional<Desktop> desktop = MapScreens(session, error);
  if (!desktop) {
    return Refused(MAP_NOT_SET, error);
  }
  const std::optional<DesktopScreen> screen =
      ChooseScreen(*desktop, session, request.screen, error);
  if (!screen) {
    return Refused(MAP_REFUSED, error);
  }
  // With no screen named in the request, the connector is known only now, so the check is made on
  // the chosen one too: its name goes into the autostart entry.
  if (request.persist && !IsPlainScreenName(screen->connector)) {
    return Refused(MAP_REFUSED, NotKept(screen->connector));
  }
  const std::optional<MapPanel> panel = FindMapPanel();
  if (!panel) {
    return Refused(MAP_REFUSED, "no panel is attached");
  }
  // Loaded before any setting is made: the steps need it to tell a first map from a repeated one,
  // and a state that cannot be read stops the map instead of being written over.
  const fs::path statePath = TouchMapStatePath();
  std::optional<TouchMapState> state = LoadTouchMapState(statePath);
  if (!state) {
    return Refused(MAP_NOT_SET, statePath.string() + " is not readable; nothing set");
  }
  const bool root = geteuid() == 0;
  MapOutcome outcome;
  bool set = false;
  std::vector<MapStep> steps;
  // The X matrix and GNOME's setting are separate, so GNOME on X11 gets both steps; sway and KDE
  // get theirs only when the session is not on X11.
  if (session.onX11) {
    steps.push_back(ApplyXMapping(*panel, *desktop, *screen, *state));
  }
  if (session.kind == DesktopKind::Gnome) {
    steps.push_back(ApplyGnomeMapping(
        RunProgram, GnomeTouchscreenPath(panel->vendorId, panel->productId), *screen, *state));
  } else if (session.kind == DesktopKind::Sway && !session.onX11) {
    steps.push_back(ApplySwayMapping(RunProgram, *panel, *screen,
                                     CurrentSessionEnvironment().swaySocket.value_or(""), *state));
  } else if (session.kind == DesktopKind::Kde && !session.onX11) {
    steps.push_back(ApplyKdeMapping(RunProgram, *panel, *screen, *state));
  } else if (session.kind == DesktopKind::Weston) {
    steps.push_back(
        ApplyWestonMapping(RunProgram, *panel, *screen, root, std::string(WESTON_RULE_PATH)));
  }
  for (const MapStep& step : steps) {
    Add(outcome, step);
    set = set || step.set;
  }
  SaveTouchMapState(statePath, *state);
  if (request.persist && set && session.kind == DesktopKind::Gnome) {
    outcome.lines.push_back("GNOME: keeps the touchscreen's output itself");
  } else if (request.persist && set && session.onX11) {
    if (root) {
      outcome.lines.push_back(
          "X11: as root, this section in /etc/X11/xorg.conf.d/99-quorix-touch-map.conf maps it "
          "from the X server's start (not written; it does not follow a change of the "
          "screens):\n" +
          XorgTouchMapSection(panel->vendorId, panel->productId,
                              XMapToOutputMatrix(*desktop, *screen)));
    } else {
      const fs::path autostart = TouchMapAutostartPath();
      if (!WriteTextFile(autostart,
                         TouchMapAutostartEntry(request.ctlProgram, screen->connector))) {
        outcome.errors.push_back(autostart.string() +
                                 " could not be written; the mapping is not kept");
      } else {
        outcome.lines.push_back("X11: kept by " + autostart.string() +
                                " (at log-in, and again when the panel is plugged in)");
      }
    }
  }
  // One step that took is enough: with the X matrix set and gsettings failing, the status is
  // MAP_DONE and the GNOME error is still reported.
  outcome.status = set ? MAP_DONE : MAP_NOT_SET;
  return outcome;
}

MapOutcome UndoTouchMap() {
  const DesktopSession session = CurrentDesktopSession();
  const fs::path statePath = TouchMapStatePath();
  std::optional<TouchMapState> state = LoadTouchMapState(statePath);
  if (!state) {
    return Refused(MAP_NOT_SET, statePath.string() + " is not readable; nothing put back");
  }
  MapOutcome outcome;
  bool done = false;
  std::error_code error;
  const fs::path autostart = TouchMapAutostartPath();
  // Tried on any desktop, because the entry would map the panel again at the next log-in. When
  // there is none, remove returns false and `done` stays false.
  if (fs::remove(autostart, error)) {
    outcome.lines.push_back("X11: " + autostart.string() + " removed");
    done = true;
  }
  // The matrices are kept by device name, so the panel must be attached to find the devices they
  // belong to. Without it they stay in the state for a later undo.
  if (!state->xMatrices.empty()) {
    const std::optional<MapPanel> panel = FindMapPanel();
    MapStep step;
    if (panel) {
      step = UndoXMapping(*panel, *state);
    } else {
      step.error = "X11: no panel is attached; its matrices stay kept in " + statePath.string();
    }
    Add(outcome, step);
    done = done || step.set;
  }
  if (state->gnome) {
    const MapStep step = UndoGnomeMapping(RunProgram, *state);
    Add(outcome, step);
    done = done || step.set;
  }
  if (state->sway) {
    const MapStep step =
        UndoSwayMapping(RunProgram, CurrentSessionEnvironment().swaySocket.value_or(""), *state);
    Add(outcome, step);
    done = done || step.set;
  }
  if (!state->kdeOutputs.empty()) {
    const std::optional<MapPanel> panel = FindMapPanel();
    MapStep step;
    if (panel) {
      step = UndoKdeMapping(RunProgram, *panel, *state);
    } else {
      step.error = "KDE: no panel is attached; its screens stay kept in " + statePath.string();
    }
    Add(outcome, step);
    done = done || step.set;
  }
  // weston's map has no entry in the state; the rule file itself shows that it was made. The tests
  // before remove keep it from being deleted outside weston or without root, and the reload makes
  // udev drop the rule.
  if (session.kind == DesktopKind::Weston && geteuid() == 0 &&
      fs::remove(std::string(WESTON_RULE_PATH), error)) {
    RunProgram({"udevadm", "control", "--reload"});
    outcome.lines.push_back("weston: " + std::string(WESTON_RULE_PATH) + " removed");
    done = true;
  }
  // Looked at after the steps, which erase what they put back. With two matrices kept and one put
  // back, one is left and the status is MAP_NOT_SET although a line reports a success; with
  // nothing to undo it is MAP_DONE.
  const bool left = !state->xMatrices.empty() || state->gnome.has_value() ||
                    state->sway.has_value() || !state->kdeOutputs.empty();
  SaveTouchMapState(statePath, *state);
  if (!done && !left) {
    outcome.lines.push_back("nothing to put back: Quorix has not mapped the panel");
  }
  outcome.status = left ? MAP_NOT_SET : MAP_DONE;
  return outcome;
}

}  // namespace quorix
