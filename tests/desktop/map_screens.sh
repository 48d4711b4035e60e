#!/usr/bin/env bash
# quorix-ctl map under Xvfb, with no panel attached: the screens are those RandR has (one Xvfb
# screen of 3200 x 1080 split into monitors LEFT-1 and RIGHT-1). With two screens and none named
# it lists them (exit 2); an unknown name lists them (exit 2); a known one goes on to look for the
# panel: none here (exit 2). A name that an autostart entry could not hold is refused with
# --persist (exit 2), and --undo with nothing mapped has nothing to put back (exit 0). --watch, as
# the autostart entry runs it, says that it waits, and ends at the first change of the screens
# after --undo has removed the entry (here its only output turned off).
# Usage: map_screens.sh QUORIX_CTL
# Needs xvfb, x11-xserver-utils (xrandr) and python3 with libXrandr (scripts/setup.sh installs
# them); without them the test is skipped (exit 77), except under CI (CI=true), where that is a
# failure.
set -euo pipefail
ctl=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/desktop/checks.sh"
for tool in Xvfb xrandr python3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
SESSION_SCREEN=3200x1080x24
source "$root/scripts/xvfb-session.sh"
unset WAYLAND_DISPLAY SWAYSOCK
export XDG_SESSION_TYPE=x11 XDG_CURRENT_DESKTOP=openbox
export XDG_STATE_HOME=$session_dir/state XDG_CONFIG_HOME=$session_dir/config

python3 "$root/tests/desktop/split_monitors.py" LEFT-1:0:0:1920:1080 RIGHT-1:1920:0:1280:800 \
  >"$session_dir/monitors.log" 2>&1 &
session_pids+=($!)
wait_for grep -q "monitors set" "$session_dir/monitors.log" || skip "Xvfb takes no RandR monitors"

fail_log=$session_dir/map.err
# map EXPECTED_STATUS PATTERN ARGS...: `quorix-ctl map ARGS` ends with the status, and the pattern
# is in what it printed.
map() {
  local expected=$1 pattern=$2 status=0
  shift 2
  "$ctl" map "$@" >"$session_dir/map.out" 2>"$fail_log" || status=$?
  [ "$status" -eq "$expected" ] || fail "map $*: exit $status, not $expected"
  cat "$session_dir/map.out" "$fail_log" | grep -qF "$pattern" || fail "map $*: no '$pattern'"
  echo "map $*: exit $status, $pattern"
}
map 2 "name the panel's screen with --screen: LEFT-1, RIGHT-1"
map 2 "no screen NO-SUCH-1; the screens: LEFT-1, RIGHT-1" --screen NO-SUCH-1
map 2 "no panel is attached" --screen RIGHT-1
map 2 "the screen name 'RIGHT 1' has characters other than" --screen "RIGHT 1" --persist
map 0 "nothing to put back" --undo
[ ! -e "$XDG_STATE_HOME/quorix/touch-map.json" ] || fail "a state file was left"

autostart=$XDG_CONFIG_HOME/autostart/quorix-touch-map.desktop
mkdir -p "$(dirname "$autostart")"
echo "[Desktop Entry]" >"$autostart"
"$ctl" map --screen RIGHT-1 --watch >"$session_dir/watch.out" 2>&1 &
watcher=$!
session_pids+=("$watcher")
fail_log=$session_dir/watch.out
wait_for grep -q "X11: mapping the panel again when it is plugged in" "$session_dir/watch.out" ||
  fail "map --watch does not say that it waits"
map 0 "X11: $autostart removed" --undo
xrandr --fb 3200x1080 --output screen --off
watcher_ended() { ! kill -0 "$watcher" 2>/dev/null; }
wait_for watcher_ended || fail "map --watch goes on after its autostart entry was removed"
status=0
wait "$watcher" || status=$?
[ "$status" -eq 0 ] || fail "map --watch ended with $status"
echo "map --watch: ended at the screens' change after --undo removed its entry"
