// The map as a whole, for quorix-ctl map and the window's "Put the touch on this screen": the
// desktop's screens, the screen chosen, the panel found, each desktop's setting made, the state
// before the first map kept, and the mapping kept across log-ins when asked; and its undoing.
// Each says what it did in lines, and why not in errors.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/stack/touch_mapping.h"
#include "stack/desktop_session.h"

namespace quorix {

inline constexpr int MAP_DONE = 0;     // mapped (or put back)
inline constexpr int MAP_NOT_SET = 1;  // nothing could be set: no display, a desktop Quorix
                                       // cannot write (the commands to run are in the lines)
inline constexpr int MAP_REFUSED = 2;  // no panel, an unknown screen, a name that cannot be kept

struct MapRequest {
  std::optional<std::string> screen;  // the panel's screen; none: the only screen there is
  bool persist = false;               // keep it across log-ins and re-plugs
  // quorix-ctl's path, for the entry that maps again at log-in.
  std::string ctlProgram = "quorix-ctl";
};

struct MapOutcome {
  int status = MAP_NOT_SET;
  std::vector<std::string> lines;   // what was set, or the commands to run by hand
  std::vector<std::string> errors;  // why something was not set
};

// The desktop's screens: RandR's on X11, DRM's connected connectors under Wayland. Nothing when
// there is no desktop to map on (the reason in `error`).
std::optional<Desktop> MapScreens(const DesktopSession& session, std::string& error);

// The screen chosen, with its EDID identity from DRM when the desktop gave none.
std::optional<DesktopScreen> ChooseScreen(Desktop& desktop, const DesktopSession& session,
                                          const std::optional<std::string>& named,
                                          std::string& message);

// Maps the panel's touches to the screen on the desktop that runs.
MapOutcome MapTouches(const MapRequest& request);

// Puts back what was there before the first map, and removes the entry that kept it.
MapOutcome UndoTouchMap();

}  // namespace quorix
