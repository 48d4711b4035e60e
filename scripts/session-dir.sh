# Sourced by xvfb-session.sh and weston-session.sh (once, however often it is sourced): a private
# scratch directory $session_dir and runtime directory XDG_RUNTIME_DIR (mode 0700) for the
# duration of the script. Processes added to session_pids are stopped at exit, when
# `session_cleanup` also removes the scratch directory.
if [ -z "${session_dir:-}" ]; then
  session_dir=$(mktemp -d)
  session_pids=()
  session_cleanup() {
    local pid
    # Only processes that are still this shell's children: the number of one that ended and was
    # waited for may belong to another process by now.
    local stat fields
    for pid in "${session_pids[@]}"; do
      stat=$(cat "/proc/$pid/stat" 2>/dev/null) || continue
      read -ra fields <<<"${stat##*) }"
      [ "${fields[1]}" = "$$" ] && kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null || true
    rm -rf "$session_dir"
  }
  trap session_cleanup EXIT
  export XDG_RUNTIME_DIR=$session_dir/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
