#!/usr/bin/env bash
# How often the GUI thread of the desktop application wakes up while nothing happens: the
# context switches of its main thread (/proc/PID/task/PID/status) over SECONDS (default 10),
# under Xvfb, after a few seconds to settle. The virtual panel streams reports to the dialog's
# worker meanwhile, as a panel would.
# Usage: scripts/measure-idle-wakeups.sh [BUILD_DIR] [SECONDS] [QUORIX ARGUMENTS...]
#   (default arguments: --virtual-panel; add e.g. --command 1025 for the full-screen targets)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-10}
shift $(($# < 2 ? $# : 2))
args=("$@")
[ ${#args[@]} -gt 0 ] || args=(--virtual-panel)
source "$root/scripts/xvfb-session.sh"

(cd "$session_dir" && exec "$build/src/platform/quorix" "${args[@]}") >/dev/null 2>&1 &
pid=$!
session_pids+=("$pid")
sleep 3

switches() {  # voluntary + involuntary context switches of one thread
  awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {n += $2} END {print n}' "/proc/$pid/task/$1/status"
}
declare -A before
for task in /proc/$pid/task/*; do before[${task##*/}]=$(switches "${task##*/}"); done
sleep "$seconds"
echo "wake-ups in $seconds s (context switches per thread):"
for task in /proc/$pid/task/*; do
  tid=${task##*/}
  [ -n "${before[$tid]:-}" ] || continue
  name=$(cat "$task/comm")
  marker=""
  [ "$tid" = "$pid" ] && marker="   <- GUI thread"
  printf '  %-16s %6d%s\n' "$name" $(( $(switches "$tid") - before[$tid] )) "$marker"
done
"$build/tools/quorix-ctl" close >/dev/null 2>&1 || true
