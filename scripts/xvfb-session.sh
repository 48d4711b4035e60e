# Sourced by the measuring and screenshot scripts and the desktop tests: a private Xvfb display
# and runtime directory for the duration of the script (scripts/session-dir.sh). Sets DISPLAY.
# Screen size: $SESSION_SCREEN (default 1280x720x24).
source "$(dirname "${BASH_SOURCE[0]}")/session-dir.sh"
# Xvfb picks a free display number itself and writes it once it accepts connections, so that
# sessions started at the same time never race for one. The display must then answer a client:
# a server that died or never listened is started once more, and a second failure ends the
# script with Xvfb's own output ($session_dir/xvfb.log).
xvfb_start() {
  : >"$session_dir/display"
  Xvfb -displayfd 3 -screen 0 "${SESSION_SCREEN:-1280x720x24}" -nolisten tcp \
    3>"$session_dir/display" >>"$session_dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  session_pids+=("$xvfb_pid")
  for _ in $(seq 600); do
    [ -s "$session_dir/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  [ -s "$session_dir/display" ] || return 1
  export DISPLAY=:$(tr -d '[:space:]' <"$session_dir/display")
  for _ in $(seq 100); do
    xwininfo -root >/dev/null 2>&1 && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
if ! xvfb_start; then
  echo "Xvfb did not answer on display '${DISPLAY:-}'; starting it once more" >&2
  kill "$xvfb_pid" 2>/dev/null || true
  if ! xvfb_start; then
    echo "Xvfb did not start; its output:" >&2
    cat "$session_dir/xvfb.log" >&2
    exit 1
  fi
fi

# Starts the openbox window manager and returns once it takes windows: false when it has not
# after 15 s. Openbox names itself (_NET_SUPPORTING_WM_CHECK) early in its start; a window mapped
# before its event loop runs can stay unmanaged, and unmapped, until other X traffic wakes it.
# The command it runs after its start (--startup) comes just before that loop.
start_openbox() {
  rm -f "$session_dir/openbox.started"
  openbox --startup "touch $session_dir/openbox.started" >/dev/null 2>&1 &
  session_pids+=($!)
  for _ in $(seq 150); do
    [ -e "$session_dir/openbox.started" ] && return 0
    sleep 0.1
  done
  return 1
}
