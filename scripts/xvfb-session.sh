# Sourced by the measuring and screenshot scripts: a private Xvfb display and runtime directory
# for the duration of the script. Sets DISPLAY and XDG_RUNTIME_DIR; `session_cleanup` (run at
# exit) stops what was started and removes the scratch directory $session_dir.
# Screen size: $SESSION_SCREEN (default 1280x720x24).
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
for session_number in $(seq 90 200); do
  [ -e "/tmp/.X11-unix/X$session_number" ] || [ -e "/tmp/.X$session_number-lock" ] || break
done
Xvfb ":$session_number" -screen 0 "${SESSION_SCREEN:-1280x720x24}" -nolisten tcp >/dev/null 2>&1 &
session_pids+=($!)
export DISPLAY=:$session_number
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$session_number" ] && break
  sleep 0.05
done
