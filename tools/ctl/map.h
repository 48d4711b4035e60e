// quorix-ctl map [--screen NAME] [--persist] [--watch] [--undo]: puts the panel's touches on the
// panel's screen, on the desktop that runs (platform/stack/touch_mapping.h), and keeps what was
// there before the first map so that --undo puts it back.
#pragma once

namespace quorix {

// Runs the map for the arguments after "map". Exit status: 0 mapped (or put back), 1 nothing
// could be set (no display, or a desktop Quorix cannot write: the commands to run are printed),
// 2 no panel, unknown screen or wrong arguments.
int RunMap(int argc, char** argv);

}  // namespace quorix
