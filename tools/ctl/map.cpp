/*
 * Reads the map options, checks which may stand together, and then undoes the mapping, watches X11
 * or maps once. UndoTouchMap and MapTouches do the work of the first and the last, and Print
 * passes on the lines, errors and exit status of their MapOutcome. The watch instead reacts to
 * events: its callback probes the screens and the panel afresh, applies the X mapping again and
 * updates the saved state if there was one.
 */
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
#include "platform/stack/touch_map_run.h"
#include "platform/stack/touch_mapping.h"
#include "platform/stack/x_desktop_probe.h"
#include "platform/stack/x_input_probe.h"
#include "stack/desktop_session.h"
#include "stack/stack_check.h"
#include "stack/touch_map.h"

namespace quorix {
namespace {

namespace fs = std::filesystem;

constexpr int EXIT_MAPPED = MAP_DONE;
constexpr int EXIT_NOT_SET = MAP_NOT_SET;
constexpr int EXIT_BAD = MAP_REFUSED;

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
  // The watch can run for a long time, and standard output to a file or pipe is usually fully
  // buffered, so without the flush the lines would appear late.
  std::fflush(stdout);
}

// This program's own path, for the autostart entry; "quorix-ctl" (found in PATH) when unknown.
std::string OwnProgram() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string("quorix-ctl") : self.string();
}

// The X matrices once more, after a device of the panel came or the screens changed.
void MapAgainOnX(const std::optional<std::string>& named) {
  // Both are probed anew, since either may have changed with the event. With no display or no
  // panel, as after unplugging, it returns without a message and leaves the saved state alone.
  std::optional<Desktop> desktop = XDesktopScreens();
  const std::optional<MapPanel> panel = FindMapPanel();
  if (!desktop || !panel) {
    return;
  }
  std::string message;
  const std::optional<DesktopScreen> screen =
      ChooseScreen(*desktop, DesktopSession{DesktopKind::X11, true}, named, message);
  if (!screen) {
    // The status is dropped: the message is printed, and a later event can try again.
    Fail(EXIT_BAD, message);
    return;
  }
  // Without a saved state ApplyXMapping works on an empty one and nothing is saved here
  // afterwards.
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
  // True if the entry exists at the start, even when the program was started by hand. Without an
  // entry the second callback answers true each time, so it does not end the watch.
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

int Print(const MapOutcome& outcome) {
  for (const std::string& line : outcome.lines) {
    std::printf("%s\n", line.c_str());
  }
  // Flushed before the errors so that the order holds when both streams go to the same place.
  std::fflush(stdout);
  for (const std::string& error : outcome.errors) {
    std::fprintf(stderr, "quorix-ctl: %s\n", error.c_str());
  }
  return outcome.status;
}

}  // namespace

int RunMap(int argc, char** argv) {
  MapOptions options;
  for (int k = 0; k < argc; ++k) {
    const std::string_view a = argv[k];
    // Without a name after it, `--screen` falls to the last branch and is reported as unexpected;
    // given twice, the last name counts.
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
  // A one-time map skips this test; the limit on names holds only for --persist and --watch.
  if ((options.persist || options.watch) && options.screen && !IsPlainScreenName(*options.screen)) {
    return Fail(EXIT_BAD, "the screen name '" + *options.screen +
                              "' has characters other than A-Z a-z 0-9 . _ -; not kept");
  }
  if (options.undo) {
    return Print(UndoTouchMap());
  }
  if (options.watch) {
    if (!CurrentDesktopSession().onX11) {
      return Fail(EXIT_NOT_SET, "--watch keeps an X11 mapping; this session is not on X11");
    }
    return Watch(options);
  }
  return Print(MapTouches({options.screen, options.persist, OwnProgram()}));
}

}  // namespace quorix
