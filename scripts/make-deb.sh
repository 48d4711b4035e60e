#!/usr/bin/env bash
# Builds the Debian package (build-deb/quorix_VERSION_ARCH.deb) and checks it: the files it must
# carry, its dependencies, and lintian without errors or warnings.
# Usage: scripts/make-deb.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-deb}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DQUORIX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"
(cd "$build" && rm -f quorix_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/quorix_*.deb)
echo "package: $deb"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
missing=0
for f in ./usr/bin/quorix ./usr/bin/quorix-ctl ./usr/bin/quorix-replay ./usr/bin/quorix-record \
         ./usr/share/applications/org.quorix.Quorix.desktop \
         ./usr/share/metainfo/org.quorix.Quorix.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/org.quorix.Quorix.svg \
         ./usr/share/icons/hicolor/48x48/apps/org.quorix.Quorix.png \
         ./usr/share/quorix/demo.scn ./usr/share/doc/quorix/copyright \
         ./usr/share/doc/quorix/changelog.gz ./usr/share/doc/quorix/scenario-format.md \
         ./usr/share/man/man1/quorix.1.gz ./usr/share/man/man1/quorix-ctl.1.gz \
         ./usr/share/man/man1/quorix-replay.1.gz ./usr/share/man/man1/quorix-record.1.gz; do
  grep -qxF "$f" <<<"$contents" || { echo "missing from the package: $f"; missing=1; }
done
grep -qE '/udev/rules.d/70-quorix-panel.rules$' <<<"$contents" ||
  { echo "missing from the package: the udev rule"; missing=1; }
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for d in libqt6widgets6 libhidapi-hidraw0 libudev1 fonts-wqy-microhei; do
  grep -q "$d" <<<"$depends" || { echo "not a dependency: $d"; missing=1; }
done
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "recommends: $recommends"
for r in qt6-translations-l10n qt6-wayland; do
  grep -q "$r" <<<"$recommends" || { echo "not recommended: $r"; missing=1; }
done
[ "$missing" -eq 0 ]

# Errors and warnings fail the check; notes are printed.
lintian --tag-display-limit 0 "$deb" | tee "$build/lintian.txt" || true
if grep -qE '^[EW]:' "$build/lintian.txt"; then
  echo "lintian found errors or warnings"
  exit 1
fi
echo "package check: contents, dependencies and lintian (no errors, no warnings) pass"
