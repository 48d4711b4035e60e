#!/usr/bin/env bash
# Checks under a real X server (Xvfb) that the normal window returns to exactly where it was
# after full-screen nine-point runs: moves the window, runs the calibration twice on the virtual
# panel with the mouse (xdotool), leaves the check that follows each run with Esc, and compares the
# window's client position each time.
# Usage: scripts/check-window-place.sh [--wm] [BUILD_DIR]   (--wm: under the openbox window manager)
# Needs xvfb, xdotool, x11-utils and, with --wm, openbox (scripts/setup.sh installs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
wm=0
if [ "${1:-}" = "--wm" ]; then
  wm=1
  shift
fi
build=$(cd "${1:-$root/build}" && pwd)
quorix=$build/src/platform/quorix
ctl=$build/tools/quorix-ctl
width=1280
height=800

SESSION_SCREEN=${width}x${height}x24 source "$root/scripts/xvfb-session.sh"
if [ "$wm" = 1 ]; then
  start_openbox || { echo "openbox did not start" >&2; exit 1; }
fi

(cd "$session_dir" && exec "$quorix" --virtual-panel) >/dev/null 2>&1 &
session_pids+=($!)
window=$(xdotool search --sync --name '^Norvane - ' | head -1)
sleep 1

# The client area's position on the screen.
client_position() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x "," y}'
}

xdotool windowmove "$window" 200 150
sleep 1
before=$(client_position)
echo "client at $before before the runs"

targets=("40 40" "$((width / 2)) 40" "$((width - 40)) 40" "$((width - 40)) $((height / 2))"
         "$((width / 2)) $((height / 2))" "40 $((height / 2))" "40 $((height - 40))"
         "$((width / 2)) $((height - 40))" "$((width - 40)) $((height - 40))")
status=0
for run in 1 2; do
  "$ctl" calibrate-step
  sleep 1
  for target in "${targets[@]}"; do
    # shellcheck disable=SC2086
    xdotool mousemove $target mousedown 1
    sleep 0.6
    xdotool mouseup 1
    sleep 0.3
  done
  # The outcome's message box; OK returns to the normal window.
  box=$(xdotool search --sync --name '^Quorix$' | head -1)
  xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
  sleep 1.5
  # The check after the run takes the full screen next: Esc leaves it for the normal window.
  xdotool key Escape
  sleep 1.5
  after=$(client_position)
  echo "client at $after after run $run"
  [ "$after" = "$before" ] || status=1
done
"$ctl" close || true
exit $status
