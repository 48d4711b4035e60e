#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time on a copy of its seed
# corpus (the repository's corpus is not changed). A finding fails the run and leaves the crash
# input in the work directory.
# Usage: fuzz/run.sh [SECONDS_PER_TARGET] [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
build=${2:-$root/build-fuzz}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DQUORIX_FUZZ=ON -DQUORIX_BUILD_APP=OFF \
  -DQUORIX_BUILD_BENCH=OFF -DQUORIX_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(input_report_fuzz dialog_fuzz scenario_line_fuzz geometry_text_fuzz control_request_fuzz
  report_descriptor_fuzz record_reader_fuzz restore_record_fuzz)
cmake --build "$build" --target "${targets[@]}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  cp -r "$root/fuzz/corpus/$name/." "$work/$name/corpus/"
  if ! (cd "$work/$name" && "$build/fuzz/$target" -max_total_time="$seconds" -max_len=65536 \
          -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$name/artifacts/" \
          "$work/$name/corpus" >log.txt 2>&1); then
    tail -40 "$work/$name/log.txt"
    cp -r "$work/$name/artifacts" "$root/fuzz-findings-$name" 2>/dev/null || true
    echo "$target: FINDING (input kept in fuzz-findings-$name)"
    exit 1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name/log.txt" | grep -o '[0-9]*$')
  echo "$target: ${runs:-?} runs in ${seconds} s, no finding"
done
