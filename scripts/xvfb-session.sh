# Sourced by the measuring and screenshot scripts and the desktop tests: a private Xvfb display
# and runtime directory for the duration of the script. Sets DISPLAY and XDG_RUNTIME_DIR;
# `session_cleanup` (run at exit) stops what was started and removes the scratch directory
# $session_dir. Screen size: $SESSION_SCREEN (default 1280x720x24).
session_dir=$(mktemp -d)
session_pids=()
session_cleanup() {
  local pid
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$session_dir"
}
trap session_cleanup EXIT
export XDG_RUNTIME_DIR=$session_dir/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Xvfb picks a free display number itself and writes it once it accepts connections, so that
# sessions started at the same time never race for one.
Xvfb -displayfd 3 -screen 0 "${SESSION_SCREEN:-1280x720x24}" -nolisten tcp \
  3>"$session_dir/display" >/dev/null 2>&1 &
session_pids+=($!)
for _ in $(seq 200); do
  [ -s "$session_dir/display" ] && break
  sleep 0.05
done
export DISPLAY=:$(tr -d '[:space:]' <"$session_dir/display")
