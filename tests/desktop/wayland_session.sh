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
skip() {
  echo "$*"
  [ "${CI:-}" = true ] && exit 1
  exit 77
}
command -v weston >/dev/null || skip "weston is not installed"
plugin_dir=$(pkg-config --variable=libdir Qt6Core 2>/dev/null || echo /usr/lib/x86_64-linux-gnu)
compgen -G "$plugin_dir/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
  compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
  skip "Qt's Wayland platform plugin (qt6-wayland) is not installed"

session_dir=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$session_dir"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- quorix's standard error:"
  cat "$session_dir/quorix.err" 2>/dev/null || true
  exit 1
}
# Waits up to 15 s for a command to succeed.
wait_for() {
  for _ in $(seq 150); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

export XDG_RUNTIME_DIR=$session_dir/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY
export WAYLAND_DISPLAY=quorix-test
width=1280
height=800
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --width=$width --height=$height \
  --idle-time=0 --no-config --log="$session_dir/weston.log" >/dev/null 2>&1 &
pids+=($!)
wait_for test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "weston did not start"

configured() {  # what the compositor's configure events asked for, in order
  sed -n 's/.*Applied pending xdg_toplevel configure event: //p' "$session_dir/quorix.err"
}
configured_with() { configured | grep -qF "$1"; }
normal_after_full_screen() { configured | sed -n '/WindowFullScreen/,$p' | grep -q WindowNoState; }
window_sizes() {  # the sizes of the window (its frame included) that quorix asked for, in order
  sed -n 's/.*xdg_surface@[0-9]*\.set_window_geometry(0, 0, \([0-9]*\), \([0-9]*\))/\1x\2/p' \
    "$session_dir/quorix.err"
}
export QT_QPA_PLATFORM=wayland
export QT_MESSAGE_PATTERN='%{type} %{category}: %{message}'
export QT_LOGGING_RULES='qt.qpa.wayland.debug=true'
(cd "$session_dir" && WAYLAND_DEBUG=client exec "$quorix" --virtual-panel) 2>"$session_dir/quorix.err" &
quorix_pid=$!
pids+=("$quorix_pid")

wait_for "$ctl" show || fail "quorix does not answer quorix-ctl"
wait_for configured_with WindowNoState || fail "the window was not shown"
echo "the window is shown"
"$ctl" calibrate-step
wait_for configured_with "QSize($width, $height) QFlags<Qt::WindowState>(WindowFullScreen)" ||
  fail "no full-screen target display"
echo "the full-screen target display covers the output"
"$ctl" quit
# QUIT leaves the target display and hides the window; a second start brings it back.
sleep 1
timeout 20 "$quorix" --virtual-panel 2>>"$session_dir/second.err" || fail "the second start failed"
wait_for normal_after_full_screen || fail "the window did not come back"
sizes=$(window_sizes)
normal=$(head -1 <<<"$sizes")
[ "$(tail -1 <<<"$sizes")" = "$normal" ] ||
  fail "the window came back at another size: $(tr '\n' ' ' <<<"$sizes")"
echo "back to the window after the target display, at its size ($normal with its frame)"
"$ctl" close
status=0
wait "$quorix_pid" || status=$?
[ "$status" -eq 0 ] || fail "quorix ended with $status"

# Nothing but the debug lines asked for above: no warning of Qt or of quorix itself.
if grep -Ev '^(debug |\[ *[0-9]+\.[0-9]+\] )' "$session_dir/quorix.err" "$session_dir/second.err"; then
  fail "warnings on standard error"
fi
echo "quorix ended with 0, no warning on standard error"
