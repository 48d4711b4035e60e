#!/usr/bin/env bash
# Makes the screenshots of docs/screenshots from the application itself, under Xvfb on the
# virtual panel: the main window, the maintenance buttons (--service), the full-screen targets of
# the nine-point calibration and of the fine tune with their guidance line (also in Traditional
# Chinese), the corner arrow of the LED parameter setup on the full screen, the system choice with
# its hint (English and Chinese), and the sensor view with a finger on the virtual panel (touched
# once the references are built), the results of the check on five crosses, and a nine-point
# record's PDF in English and in Traditional Chinese.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (builds quorix there first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$root/docs/screenshots
cmake --build "$build" --target quorix >/dev/null
quorix=$build/src/platform/quorix

source "$root/scripts/xvfb-session.sh"

# shot NAME LANGUAGE QUORIX-ARGUMENTS...
shot() {
  local name=$1 language=$2
  shift 2
  (cd "$session_dir" && LANG=$language LC_ALL=$language LANGUAGE= \
    "$quorix" --virtual-panel --screenshot "$out/$name.png" --screenshot-delay 2000 "$@" \
    >/dev/null 2>&1)
  echo "docs/screenshots/$name.png"
}

mkdir -p "$out"
shot main-window C.UTF-8 --screenshot-window
shot service-window C.UTF-8 --service --screenshot-window
shot nine-point-targets C.UTF-8 --command 1007 --command 1035
shot led-corner-arrow C.UTF-8 --command 1008 --screenshot-window
shot chinese-window zh_CN.UTF-8 --service --command 1007 --screenshot-window
shot system-choice C.UTF-8 --command 1007 --screenshot-window
shot fine-tune-guidance C.UTF-8 --command 1021
shot nine-point-guidance-zh-tw zh_TW.UTF-8 --command 1007 --command 1035
shot sensor-view C.UTF-8 --service --command 1050 --touch 820,430,1200 --screenshot-window \
  --screenshot-delay 3000
# pdf_shot NAME LANGUAGE: the PDF of the nine-point record docs/screenshots/service-record.json,
# written by quorix --pdf in the language and rendered by poppler.
pdf_shot() {
  local name=$1 language=$2 dir=$session_dir/pdf-$1
  mkdir -p "$dir"
  cp "$root/docs/screenshots/service-record.json" "$dir/record.json"
  (cd "$dir" && LANG=$language LC_ALL=$language LANGUAGE= "$quorix" --pdf record.json >/dev/null 2>&1)
  pdftoppm -r 80 -png -singlefile "$dir/record.pdf" "$out/$name"
  echo "docs/screenshots/$name.png"
}

pdf_shot service-record-pdf C.UTF-8
pdf_shot service-record-pdf-zh-tw zh_TW.UTF-8
# The results of the check after a nine-point run: opened at start (--verify-demo, no run, so the
# uncalibrated demo panel fails), the mouse touching each cross by itself.
shot verification-results C.UTF-8 --verify-demo --screenshot-delay 5000
