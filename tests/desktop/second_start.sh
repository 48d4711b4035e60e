#!/usr/bin/env bash
# One copy of quorix per user, and the way back, under Xvfb: a lock file planted in the shared
# temporary directory (as another user would) does not keep quorix from starting; after QUIT hid
# the window, a second start brings it back and ends with 0; and only when the running copy
# cannot be reached does a second start show "Already opened a program!". On the way, quorix-ctl
# cancel says what it ended: nothing at first, then the fine tune asked for right before it.
# Usage: second_start.sh QUORIX QUORIX_CTL
# Needs xvfb and xdotool (scripts/setup.sh installs them); without them the test is skipped
# (exit 77), except under CI (CI=true), where that is a failure.
set -euo pipefail
quorix=$(realpath "$1")
ctl=$(realpath "$2")
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/desktop/checks.sh"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
source "$root/scripts/xvfb-session.sh"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
visible_window() { xdotool search --onlyvisible --name '^Norvane - ' >/dev/null 2>&1; }
hidden_window() { ! visible_window; }

# The lock of another user in the shared temporary directory: held, as far as anyone can tell,
# by a live process of that name.
export TMPDIR=$session_dir/tmp
mkdir "$TMPDIR"
sleep 600 &
holder=$!
session_pids+=("$holder")
printf '%s\nsleep\n%s\n' "$holder" "$(hostname)" >"$TMPDIR/BELMO_TP_SETTING.lock"
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$TMPDIR/BELMO_TP_SETTING.lock"
fi

(cd "$session_dir" && exec "$quorix" --virtual-panel) &
first=$!
session_pids+=("$first")
wait_for visible_window || fail "quorix did not start beside a lock in the temporary directory"
[ -f "$XDG_RUNTIME_DIR/quorix/BELMO_TP_SETTING.lock" ] ||
  fail "no lock in the runtime directory beside the control socket"
echo "started beside the planted lock; lock in $XDG_RUNTIME_DIR/quorix"

wait_for "$ctl" show || fail "quorix does not answer quorix-ctl"
status=0
said=$("$ctl" cancel 2>&1) || status=$?
[ "$status" -eq 1 ] && [ "$said" = "quorix-ctl: nothing to cancel: no procedure runs" ] ||
  fail "quorix-ctl cancel with nothing running: exit $status, '$said'"
"$ctl" fine-tune || fail "quorix-ctl fine-tune was not taken"
said=$("$ctl" cancel) || fail "quorix-ctl cancel right after fine-tune ended with $?"
[ "$said" = "cancelled the twelve-point fine tune" ] || fail "quorix-ctl cancel said '$said'"
echo "quorix-ctl cancel: nothing to cancel (exit 1), then the fine tune started just before"

wait_for "$ctl" quit || fail "quorix-ctl quit was not taken"
wait_for hidden_window || fail "QUIT did not hide the window"
status=0
timeout 20 "$quorix" --virtual-panel || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with $status"
wait_for visible_window || fail "the second start did not bring the window back"
kill -0 "$first" 2>/dev/null || fail "the running copy ended"
echo "a second start brought back the window that QUIT hid, and ended with 0"

# The running copy no longer answers: the second start says so.
rm "$XDG_RUNTIME_DIR/quorix/control.sock"
(cd "$session_dir" && exec "$quorix" --virtual-panel) &
second=$!
session_pids+=("$second")
wait_for xdotool search --onlyvisible --name '^Quorix$' ||
  fail "no message when the running copy cannot be reached"
box=$(xdotool search --onlyvisible --name '^Quorix$' | head -1)
xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
status=0
wait "$second" || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with $status after its message"
echo "a running copy that cannot be reached: the message, then exit 0"
