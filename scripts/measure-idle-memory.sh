#!/usr/bin/env bash
# The resident memory (VmRSS) of the idle desktop application on X11 (Xvfb) and on Wayland
# (weston's headless backend, where Qt draws the window's title bar itself), each after SECONDS
# (default 5) of idling on the virtual panel, and the libraries that are resident on Wayland only
# or grew there by 1 MB or more (from /proc/PID/smaps). A third run on weston goes without Qt's
# title bar, as the program runs where the compositor draws the frames (KDE, sway, cage): Qt 6.4
# sets up EGL and the GPU driver only for that title bar. Measure a Release build.
# Usage: scripts/measure-idle-memory.sh [BUILD_DIR] [SECONDS]
# Needs xvfb, weston and qt6-wayland (scripts/setup.sh installs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-5}
quorix=$build/src/platform/quorix
ctl=$build/tools/quorix-ctl
source "$root/scripts/xvfb-session.sh"

# Resident kB per mapped file (anonymous memory as "[anon]") of process $1, largest first.
resident_by_file() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / {name = ($6 == "") ? "[anon]" : $6}
       /^Rss:/ {rss[name] += $2}
       END {for (n in rss) print rss[n], n}' "/proc/$1/smaps" | sort -rn
}

# Runs quorix idle in the environment given, prints its VmRSS in kB, keeps its smaps summary.
measure() {
  local name=$1
  shift
  (cd "$session_dir" && exec env "$@" "$quorix" --virtual-panel) >/dev/null 2>&1 &
  local pid=$!
  session_pids+=("$pid")
  sleep "$seconds"
  resident_by_file "$pid" >"$session_dir/$name.rss"
  awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"
  "$ctl" close >/dev/null
  wait "$pid" || true
}

x11=$(measure x11 QT_QPA_PLATFORM=xcb)

source "$root/scripts/weston-session.sh"
wayland=$(measure wayland QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$session_wayland" DISPLAY=)
frameless=$(measure frameless QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$session_wayland" DISPLAY= \
  QT_WAYLAND_DISABLE_WINDOWDECORATION=1)

echo "idle resident memory after $seconds s (VmRSS):"
awk -v x="$x11" -v w="$wayland" -v f="$frameless" 'BEGIN {
  printf "  X11 (Xvfb)                                %6.1f MB\n", x / 1024
  printf "  Wayland (weston), Qt draws the title bar  %6.1f MB   (%.2f times X11)\n", w / 1024, w / x
  printf "  Wayland (weston), no title bar from Qt    %6.1f MB   (%.2f times X11)\n", f / 1024, f / x
}'
echo "resident on Wayland (Qt's title bar) only, or by 1 MB more there (kB):"
awk 'NR == FNR {x[$2] = $1; next} $1 - x[$2] >= 1024 {printf "  %7d  %s\n", $1 - x[$2], $2}' \
  "$session_dir/x11.rss" "$session_dir/wayland.rss"
