#!/usr/bin/env bash
# Two monitors side by side under Xvfb: one Xvfb screen of 3200 x 1080 split into RandR monitors
# LEFT-1 (1920 x 1080 at 0,0) and RIGHT-1 (1280 x 800 at 1920,0). The full-screen target display
# covers exactly the chosen monitor, chosen by --screen, by the chooser (keyboard) and by
# identify by touch (a press on the prompt of the second monitor touches the virtual panel).
# An unknown --screen name lists the screens and ends with 2; the screen unplugged during a run
# ends it; and with openbox as the window manager the display lands on the same monitor.
# Usage: two_monitors.sh QUORIX QUORIX_CTL
# Needs xvfb, xdotool, x11-utils and python3 with libXrandr (scripts/setup.sh installs them);
# without them the test is skipped (exit 77), except under CI (CI=true), where that is a failure.
set -euo pipefail
quorix=$(realpath "$1")
ctl=$(realpath "$2")
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/desktop/checks.sh"
for tool in Xvfb xdotool xwininfo python3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
SESSION_SCREEN=3200x1080x24
source "$root/scripts/xvfb-session.sh"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export LANG=C.UTF-8 LC_ALL=C.UTF-8

split() {
  # Gone before the start: the redirection below happens in the background, and a second split
  # must not take the first one's line for its own.
  rm -f "$session_dir/monitors.log"
  python3 "$root/tests/desktop/split_monitors.py" LEFT-1:0:0:1920:1080 RIGHT-1:1920:0:1280:800 \
    >"$session_dir/monitors.log" 2>&1 &
  session_pids+=($!)
  wait_for grep -q "monitors set" "$session_dir/monitors.log"
}
split || skip "Xvfb takes no RandR monitors"

fail_log=$session_dir/quorix.err
status=0
"$quorix" --virtual-panel --screen NO-SUCH-1 2>"$fail_log" || status=$?
[ "$status" -eq 2 ] || fail "an unknown --screen name ended with $status, not 2"
grep -q "RIGHT-1 (.*1280x800 at 1920,0)" "$fail_log" || fail "the unknown name's error lists no RIGHT-1"
echo "an unknown --screen name: the screens listed, exit 2"

# "X,Y WxH" of each visible window whose title matches, one a line (the message after an unplug
# carries the main window's title too, and which of the two X lists first depends on stacking).
geometry_of() {
  local ids id
  ids=$(xdotool search --onlyvisible --name "$1") && [ -n "$ids" ] || return 1
  for id in $ids; do
    xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
      /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x "," y " " w "x" h}'
  done
}
shows() {
  local places
  places=$(geometry_of "$1") || return 1
  grep -qx "$2" <<<"$places"
}
targets_on_right() { shows '^Norvane - ' "1920,0 1280x800"; }

start() {
  (cd "$session_dir" && exec "$quorix" --virtual-panel --service "$@") 2>"$fail_log" &
  quorix_pid=$!
  session_pids+=("$quorix_pid")
  wait_for "$ctl" show || fail "quorix does not answer quorix-ctl"
}
focus_chooser() {
  local chooser
  chooser=$(xdotool search --onlyvisible --name "^The panel's screen$" | tail -1)
  xdotool windowfocus --sync "$chooser"
}
# Closes quorix as quorix-ctl close does; it must end with 0 (also in the sanitizer build).
stop() {
  local status=0
  "$ctl" close >/dev/null 2>&1 || true
  wait "$quorix_pid" || status=$?
  [ "$status" -eq 0 ] || fail "quorix ended with $status"
}

# --screen: no question, the targets on that monitor.
start --screen RIGHT-1
"$ctl" calibrate-step
wait_for targets_on_right || fail "--screen RIGHT-1: targets at $(geometry_of '^Norvane - ')"
stop
echo "--screen RIGHT-1: the targets cover 1920,0 1280x800"

# The chooser: the second row and Return.
start
"$ctl" calibrate-step
wait_for xdotool search --onlyvisible --name "^The panel's screen$" || fail "no chooser"
focus_chooser
xdotool key Down Return
wait_for targets_on_right || fail "chooser: targets at $(geometry_of '^Norvane - ')"
stop
echo "the chooser (Down, Return): the targets cover 1920,0 1280x800"

# Identify by touch: the prompt goes from the first monitor to the second; a press there touches
# the virtual panel, whose report picks the second monitor.
start
"$ctl" calibrate-step
wait_for xdotool search --onlyvisible --name "^The panel's screen$" || fail "no chooser"
focus_chooser
xdotool key alt+i
wait_for shows '^Touch this screen \(LEFT-1\)' "0,0 1920x1080" || fail "no prompt on LEFT-1"
wait_for shows '^Touch this screen \(RIGHT-1\)' "1920,0 1280x800" || fail "no prompt on RIGHT-1"
xdotool mousemove 2560 400 mousedown 1
sleep 0.3
xdotool mouseup 1
wait_for targets_on_right || fail "identify by touch: targets at $(geometry_of '^Norvane - ')"
echo "identify by touch on RIGHT-1: the targets cover 1920,0 1280x800"

# RIGHT-1 unplugged during the run: the run ends, the normal window is back on LEFT-1 with a
# message, and the next run asks for the screen again.
# Every window of the program lies on LEFT-1, and one of them is the 400 x 300 normal window.
normal_on_left() {
  local places place normal=no
  places=$(geometry_of '^Norvane - ') || return 1
  while read -r place; do
    [[ "$place" =~ ^([0-9]+),([0-9]+)\ ([0-9]+x[0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -lt 1920 ] ||
      return 1
    [ "${BASH_REMATCH[3]}" != 400x300 ] || normal=yes
  done <<<"$places"
  [ "$normal" = yes ]
}
message_shown() { [ "$(xdotool search --onlyvisible --name '^Norvane - ' | wc -l)" -ge 2 ]; }
! message_shown || fail "a second window before the unplug"
python3 "$root/tests/desktop/split_monitors.py" --delete RIGHT-1
wait_for normal_on_left || fail "after the unplug the windows are at $(geometry_of '^Norvane - ' | paste -sd ';')"
wait_for message_shown || fail "no message that the screen went away"
stop
echo "RIGHT-1 unplugged: the run ended, the normal window on LEFT-1, a message"

# With a window manager (openbox, which takes the monitors through Xinerama): the same place.
if command -v openbox >/dev/null; then
  split || fail "the monitors could not be set again"
  start_openbox || fail "openbox did not start"
  start --screen RIGHT-1
  "$ctl" calibrate-step
  wait_for targets_on_right || fail "openbox, --screen RIGHT-1: targets at $(geometry_of '^Norvane - ')"
  stop
  echo "with openbox, --screen RIGHT-1: the targets cover 1920,0 1280x800"
fi
