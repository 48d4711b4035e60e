# Sourced by the Wayland test and measurements: a private weston compositor (headless backend,
# no display or GPU needed; it leaves window frames to its clients, as GNOME does) in a private
# runtime directory for the duration of the script (scripts/session-dir.sh). Sets
# $session_wayland, the name of its socket, without exporting it as WAYLAND_DISPLAY. Output
# size: $SESSION_WIDTH x $SESSION_HEIGHT (default 1280 x 720). Returns 1 when weston did not
# come up.
source "$(dirname "${BASH_SOURCE[0]}")/session-dir.sh"
session_wayland=quorix-wayland
weston --backend=headless-backend.so --socket="$session_wayland" --width="${SESSION_WIDTH:-1280}" \
  --height="${SESSION_HEIGHT:-720}" --idle-time=0 --no-config --log="$session_dir/weston.log" \
  >/dev/null 2>&1 &
session_pids+=($!)
for _ in $(seq 200); do
  [ -S "$XDG_RUNTIME_DIR/$session_wayland" ] && break
  sleep 0.05
done
[ -S "$XDG_RUNTIME_DIR/$session_wayland" ]
