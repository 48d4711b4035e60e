#!/usr/bin/env bash
# The pictures of docs/screenshots that only a real desktop can give: the check after a
# nine-point run on two screens under Xorg in the test VM, the panel's touch spread over both
# screens (before quorix-ctl map) and put on the right-hand one (after). The gadget panel's finger
# does the touching, as in ctest vm.desktop_chain; the pictures come back from the VM and are
# halved to 1920 x 540. Needs what the VM tests need (scripts/setup.sh) and ImageMagick's convert.
# Usage: scripts/vm-screenshots.sh [BUILD_DIR]   (BUILD_DIR defaults to build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
command -v convert >/dev/null || { echo "$0: ImageMagick's convert is missing" >&2; exit 1; }
cmake --build "$build" --target quorix quorix-ctl quorix_vm_desktop_chain
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$root/tests/vm/run_in_vm.sh" --memory 1024 --timeout 360 --out "$out" \
  --files-from "$root/tests/vm/desktop/x11.list" \
  --file "$build/src/platform/quorix" --file "$build/tools/quorix-ctl" \
  -- "$build/tests/vm/quorix_vm_desktop_chain" --session x11 --latency-touches 0 --screenshots
for name in x11-check-before-map x11-check-after-map; do
  [ -f "$out/$name.ppm" ] || { echo "$0: the VM sent no $name" >&2; exit 1; }
  convert "$out/$name.ppm" -resize 50% "$root/docs/screenshots/$name.png"
  echo "docs/screenshots/$name.png"
done
