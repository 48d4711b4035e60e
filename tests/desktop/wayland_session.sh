#!/usr/bin/env bash
# quorix on Wayland: under weston's headless backend, with Qt's Wayland platform plugin, quorix
# starts and shows its window, goes to the full-screen target display, back to its window (QUIT,
# then a second start brings it back), and ends cleanly: exit 0 and not one warning on standard
# error. Qt's own debug lines of its Wayland plugin tell what the compositor configured, and
# libwayland's protocol log the window sizes that quorix asked for.
# Usage: wayland_session.sh QUORIX QUORIX_CTL
# Needs weston and qt6-wayland (scripts/setup.sh installs them); without them the test is
# skipped (exit 77), except under CI (CI=true), where that is a failure.
set -euo pipefail
quorix=$(realpath "$1")
ctl=$(realpath "$2")
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/desktop/checks.sh"
command -v weston >/dev/null || skip "weston is not installed"
plugin_dir=$(pkg-config --variable=libdir Qt6Core 2>/dev/null || echo /usr/lib/x86_64-linux-gnu)
compgen -G "$plugin_dir/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
  compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
  skip "Qt's Wayland platform plugin (qt6-wayland) is not installed"

width=1280
height=800
unset DISPLAY
SESSION_WIDTH=$width SESSION_HEIGHT=$height source "$root/scripts/weston-session.sh" ||
  fail "weston did not start"
export WAYLAND_DISPLAY=$session_wayland
fail_log=$session_dir/quorix.err
log=$fail_log


mark() { wc -l <"$log"; }  # where the log is now, for `since`
since() { tail -n "+$(($1 + 1))" "$log"; }
# The compositor configured the window (size and state) with $2 after log line $1.
configured_since() { since "$1" | grep -F 'Applied pending xdg_toplevel configure event' | grep -qF "$2"; }
# The window was made anew (get_toplevel) and taken away again (destroy) after log line $1.
hidden_since() {
  since "$1" | grep -E 'get_toplevel|xdg_toplevel@[0-9]+\.destroy' | tail -2 | tr '\n' ' ' |
    grep -q 'get_toplevel.*destroy'
}
window_sizes() {  # the sizes of the window (its frame included) that quorix asked for, in order
  sed -n 's/.*xdg_surface@[0-9]*\.set_window_geometry(0, 0, \([0-9]*\), \([0-9]*\))/\1x\2/p' \
    "$log"
}
export QT_QPA_PLATFORM=wayland
export QT_MESSAGE_PATTERN='%{type} %{category}: %{message}'
export QT_LOGGING_RULES='qt.qpa.wayland.debug=true'
(cd "$session_dir" && WAYLAND_DEBUG=client exec "$quorix" --virtual-panel) 2>"$log" &
quorix_pid=$!
session_pids+=("$quorix_pid")

wait_for "$ctl" show || fail "quorix does not answer quorix-ctl"
wait_for configured_since 0 WindowNoState || fail "the window was not shown"
echo "the window is shown"
at=$(mark)
"$ctl" calibrate-step
wait_for configured_since "$at" "QSize($width, $height) QFlags<Qt::WindowState>(WindowFullScreen)" ||
  fail "no full-screen target display"
echo "the full-screen target display covers the output"
# QUIT leaves the target display and hides the window; a second start brings it back.
at=$(mark)
"$ctl" quit
wait_for hidden_since "$at" || fail "QUIT did not hide the window"
at=$(mark)
timeout 20 "$quorix" --virtual-panel 2>>"$session_dir/second.err" || fail "the second start failed"
wait_for configured_since "$at" WindowNoState || fail "the window did not come back"
sizes=$(window_sizes)
normal=$(sed -n "/^${width}x${height}\$/q;p" <<<"$sizes" | tail -1)  # the last before full screen
[ "$(tail -1 <<<"$sizes")" = "$normal" ] ||
  fail "the window came back at another size: $(tr '\n' ' ' <<<"$sizes")"
echo "back to the window after the target display, at its size ($normal with its frame)"
"$ctl" close
status=0
wait "$quorix_pid" || status=$?
[ "$status" -eq 0 ] || fail "quorix ended with $status"

# Nothing but the debug lines asked for above: no warning of Qt or of quorix itself.
if grep -Ev '^(debug |\[ *[0-9]+\.[0-9]+\] )' "$log" "$session_dir/second.err"; then
  fail "warnings on standard error"
fi
echo "quorix ended with 0, no warning on standard error"
