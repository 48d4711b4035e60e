#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Quorix need. Idempotent: packages
# already present are not fetched again. Run as root or through sudo.
set -euo pipefail
# fonts-wqy-microhei: a CJK font for the Chinese texts; qt6-translations-l10n: Qt's own texts
# (the Yes / No / OK buttons) in Chinese; desktop-file-utils and appstream check the desktop entry
# and the metadata; x11-utils, x11-xserver-utils (xrandr), xdotool and openbox drive the scripts
# that run the program under Xvfb (screenshots, start-up and idle measurements, the window's place
# with a window manager, the second-start test, two monitors on one Xvfb screen, which python3
# sets up through libXrandr). qt6-wayland is Qt's Wayland platform plugin, for Wayland sessions;
# weston runs it in the Wayland test and measurements (headless, no display needed);
# libwayland-dev lets the program ask a Wayland compositor whether it draws window frames.
# clang and libclang-rt-14-dev build the fuzz targets; lintian and dpkg-dev check and make the
# Debian package; help2man writes the manual pages and man-db checks them. The VM tests
# (tests/vm) boot Debian's kernel under qemu; their image's udevd borrows libkmod and libcrypto
# from this machine, and xz unpacks the kernel; libevdev-dev reads the touch interface there, and
# libinput-dev reads it as a desktop does.
# libxi-dev and libxrandr-dev let quorix-ctl check read the X input devices' matrices and the X
# screen's monitors, and quorix-ctl map set the matrix. nlohmann-json3-dev reads and
# writes the service records; poppler-utils renders a record's PDF for the pictures in docs/ and
# lets the tests read its text and fonts. gsettings-desktop-schemas and libglib2.0-bin: the real
# gsettings and GNOME's touchscreen schema, which quorix-ctl map's test sets and reads back.
# xserver-xorg-core with the dummy video and libinput input drivers, and xinput: a real X server
# in the test VM that takes the gadget panel's touches through udev and libinput.
# sway: a real Wayland compositor in the test VM that reads the gadget panel's touches through
# libinput. dbus-daemon and systemd's busctl: a session bus of the test's own, on which
# quorix-ctl map sets KWin's screen of the panel's input devices as it does under KDE Plasma.
packages=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev googletest libbenchmark-dev
          clang-format clang libclang-rt-14-dev qt6-base-dev libgl-dev libhidapi-dev libudev-dev
          libwayland-dev xvfb xauth fonts-wqy-microhei qt6-translations-l10n desktop-file-utils
          appstream x11-utils x11-xserver-utils xdotool openbox qt6-wayland weston lintian dpkg-dev
          help2man man-db qemu-system-x86 xz-utils libkmod2 libssl3 libevdev-dev libxi-dev
          libxrandr-dev nlohmann-json3-dev libinput-dev poppler-utils python3
          gsettings-desktop-schemas libglib2.0-bin
          xserver-xorg-core xserver-xorg-video-dummy xserver-xorg-input-libinput xinput
          sway dbus-daemon systemd)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
