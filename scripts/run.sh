#!/usr/bin/env bash
# Sets up the machine, builds Quorix and runs it. Until the desktop application exists this replays
# a complete nine-point calibration on the virtual panel and prints what the program does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build=$root/build
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target quorix-replay
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
cd "$workdir"
"$build/tools/quorix-replay" "$root/docs/demo.scn"
