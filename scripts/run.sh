#!/usr/bin/env bash
# Sets up the machine, builds Quorix and runs it. With no panel attached Quorix runs on the
# virtual panel (the demo): press and hold the mouse on a target to touch it; with a panel
# attached it calibrates that panel. Arguments go to quorix (--virtual-panel uses the virtual
# panel even when a panel is attached; --service shows the maintenance buttons).
#
# Without a display (no DISPLAY or WAYLAND_DISPLAY) it replays a complete nine-point calibration
# on the virtual panel headless and prints what the program does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build=$root/build
cmake -S "$root" -B "$build" -G Ninja >/dev/null
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cmake --build "$build" --target quorix quorix-ctl
  exec "$build/src/platform/quorix" --demo "$@"
fi
echo "No display found: replaying a nine-point calibration on the virtual panel instead." >&2
cmake --build "$build" --target quorix-replay
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
cd "$workdir"
"$build/tools/quorix-replay" "$root/docs/demo.scn"
