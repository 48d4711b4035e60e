#!/usr/bin/env bash
# Start-up time of the desktop application: from the launch of the process to the first paint of
# its main window, under Xvfb, median of RUNS starts (default 10).
# Usage: scripts/measure-startup.sh [BUILD_DIR] [RUNS] [QUORIX ARGUMENTS...]
#   (default arguments: --demo, as scripts/run.sh starts it)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-10}
shift $(($# < 2 ? $# : 2))
args=("$@")
[ ${#args[@]} -gt 0 ] || args=(--demo)
quorix=$build/src/platform/quorix
source "$root/scripts/xvfb-session.sh"

times=()
for run in $(seq "$runs"); do
  start=$(date +%s%N)
  painted=$(cd "$session_dir" && "$quorix" "${args[@]}" --exit-after-first-paint 2>/dev/null |
            awk '/^first-paint-ns / {print $2}') || true
  if [ -z "$painted" ]; then
    echo "run $run: no first paint reported" >&2
    exit 1
  fi
  ms=$(( (painted - start) / 1000 ))
  times+=("$ms")
  printf 'run %2d: %d.%03d ms\n' "$run" $((ms / 1000)) $((ms % 1000))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print int((a[NR/2]+a[NR/2+1])/2)}')
printf 'median of %d starts to the first paint: %d.%03d ms\n' "$runs" $((median / 1000)) $((median % 1000))
