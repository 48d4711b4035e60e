#!/usr/bin/env bash
# Updates the golden transcripts after a deliberate change of behaviour: builds quorix-replay,
# replays every tests/golden/NAME.scn (or only the NAMEs given) exactly as ctest does, through
# tests/golden/run_golden.cmake in a fresh scratch directory, and stores what it printed in
# NAME.out, its exit code in NAME.exit (removed for 0) and the files named in NAME.expect/ as the
# run left them. Read the difference line by line (git diff tests/golden) before committing it.
# Usage: scripts/update-goldens.sh [-B BUILD_DIR] [NAME...]   (BUILD_DIR defaults to build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
if [[ ${1:-} == -B ]]; then
  [[ $# -ge 2 ]] || { echo "usage: $0 [-B BUILD_DIR] [NAME...]" >&2; exit 2; }
  build=$2
  shift 2
fi
build=$(realpath -m "$build")
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -G Ninja
fi
cmake --build "$build" --target quorix-replay
golden=$root/tests/golden
if [[ $# -gt 0 ]]; then
  scripts=()
  for name in "$@"; do
    name=$(basename "$name" .scn)
    [[ -f "$golden/$name.scn" ]] || { echo "update-goldens: no $golden/$name.scn" >&2; exit 2; }
    scripts+=("$golden/$name.scn")
  done
else
  scripts=("$golden"/*.scn)
fi
for script in "${scripts[@]}"; do
  name=$(basename "$script" .scn)
  cmake -DREPLAY="$build/tools/quorix-replay" -DSCRIPT="$script" \
    -DWORKDIR="$build/tests/golden-work/$name" -DUPDATE=ON -P "$golden/run_golden.cmake"
done
echo "update-goldens: ${#scripts[@]} scenario(s) replayed; changed files:"
git -C "$root" status --short -- tests/golden
