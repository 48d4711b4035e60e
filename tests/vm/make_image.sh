#!/usr/bin/env bash
# Builds, once, the boot image of the test VM and prints the folder that holds it:
#   vmlinux      Debian's kernel as a plain ELF (qemu starts it through its PVH entry point)
#   vmlinuz      the same kernel as Debian ships it (fallback when vmlinux cannot be unpacked)
#   base.cpio    the initramfs: busybox, /init, the HID, hid-multitouch, evdev, usbhid, dummy_hcd
#                and HID gadget modules with their dependencies, systemd-udevd with udev's rule for
#                input devices, and libinput's device quirks
#   busybox      a static busybox, used by run_in_vm.sh to pack each run's files
#   manifest.txt the packages and modules the image was made of
#
# The kernel, busybox-static and udev come from Debian's archive through `apt-get download` and
# are unpacked with `dpkg-deb -x`: nothing is installed on this machine. systemd-udevd is linked
# against shared libraries, which are copied from this machine (see scripts/setup.sh).
#
# Cache: ${QUORIX_VM_CACHE:-${TMPDIR:-/tmp}/quorix-vm}/<kernel release>-<stamp>, where the stamp is
# a hash of this script, so that an edit here builds a new image. A warm call needs neither apt
# nor the network. Callers running at the same time wait for one builder.
#
# Environment: QUORIX_VM_CACHE (above), QUORIX_VM_KERNEL_PACKAGE (default: what
# linux-image-amd64 depends on), QUORIX_VM_REBUILD=1 (build again even when cached).
set -euo pipefail

fail() {
  echo "make_image.sh: $*" >&2
  exit 1
}
note() { echo "make_image.sh: $*" >&2; }

# Modules the tests load; their dependencies come along. hidraw is part of hid.ko; evdev and
# hid-multitouch carry the touch interface to /dev/input.
readonly MODULES="hid hid-generic hid-multitouch usbhid evdev dummy_hcd libcomposite usb_f_hid configfs"

for tool in apt-get apt-cache dpkg-deb ldd sha256sum xz; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

stamp=$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-12)
cache=${QUORIX_VM_CACHE:-${TMPDIR:-/tmp}/quorix-vm}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)

ready() { [ "$(cat "$1/.stamp" 2>/dev/null)" = "$stamp" ]; }

# The last image built by this very script, without asking apt which kernel is current.
if [ -z "${QUORIX_VM_KERNEL_PACKAGE:-}${QUORIX_VM_REBUILD:-}" ] && ready "$cache/latest-$stamp"; then
  readlink -f "$cache/latest-$stamp"
  exit 0
fi

exec 9>"$cache/.lock"
flock 9
if [ -z "${QUORIX_VM_KERNEL_PACKAGE:-}${QUORIX_VM_REBUILD:-}" ] && ready "$cache/latest-$stamp"; then
  readlink -f "$cache/latest-$stamp"
  exit 0
fi

# apt-get download needs package lists; root may fetch them when they are missing or stale.
refresh_lists() {
  [ "$(id -u)" = 0 ] || return 1
  note "refreshing the package lists (apt-get update)"
  apt-get update -qq >&2
}

kernel_package() {
  apt-cache depends linux-image-amd64 2>/dev/null |
    awk '$1 == "Depends:" && $2 ~ /^linux-image-[0-9]/ { print $2; exit }'
}
kpkg=${QUORIX_VM_KERNEL_PACKAGE:-$(kernel_package)}
if [ -z "$kpkg" ]; then
  refresh_lists || true
  kpkg=$(kernel_package)
fi
[ -n "$kpkg" ] || fail "apt knows no linux-image-amd64 (run apt-get update)"
release=${kpkg#linux-image-}
out="$cache/$release-$stamp"
if [ -z "${QUORIX_VM_REBUILD:-}" ] && ready "$out"; then
  ln -sfn "$(basename "$out")" "$cache/latest-$stamp"
  echo "$out"
  exit 0
fi

started=$SECONDS
note "building the VM image for $kpkg in $out"
work=$(mktemp -d "$cache/.work.XXXXXX")
trap 'rm -rf "$work"' EXIT

packages=("$kpkg" busybox-static udev)
download() {
  # As root apt warns that its sandbox user cannot write here; that is harmless.
  (cd "$work/debs" && apt-get download "${packages[@]}" 2>&1 | grep -v 'unsandboxed' >&2)
}
mkdir -p "$work/debs"
if ! download; then
  refresh_lists || fail "apt-get download ${packages[*]} failed"
  download || fail "apt-get download ${packages[*]} failed"
fi
for p in "${packages[@]}"; do
  deb=$(ls "$work/debs/${p}_"*.deb 2>/dev/null | head -n1)
  [ -n "$deb" ] || fail "no package file for $p"
  dpkg-deb -x "$deb" "$work/unpacked-$p"
done

bb="$work/unpacked-busybox-static/bin/busybox"
[ -x "$bb" ] || fail "busybox-static holds no bin/busybox"
kroot="$work/unpacked-$kpkg"
kver=$(ls "$kroot/lib/modules")
[ -d "$kroot/lib/modules/$kver/kernel" ] || fail "$kpkg holds no modules"
config=$(ls "$kroot"/boot/config-*)
grep -q '^CONFIG_HIDRAW=y' "$config" || fail "$kpkg is built without CONFIG_HIDRAW=y"

root="$work/root"
mkdir -p "$root"/{bin,sbin,dev,proc,sys,run,tmp,root,etc/udev/rules.d,lib/modules/"$kver"}
cp "$bb" "$root/bin/busybox"
for applet in $("$bb" --list); do
  [ -e "$root/bin/$applet" ] || ln -s busybox "$root/bin/$applet"
done
# The kernel asks /sbin/modprobe for modules it needs on the way (the gadget's function).
ln -s /bin/busybox "$root/sbin/modprobe"

# --- modules: the wanted ones and their dependencies, by the tree's own modules.dep ---
"$bb" depmod -b "$kroot" "$kver"
deps="$kroot/lib/modules/$kver/modules.dep"
files=()
for m in $MODULES; do
  pattern=$(echo "$m" | sed 's/[-_]/[-_]/g')
  line=$(grep -E "/${pattern}\.ko(\.[a-z]+)?:" "$deps" | head -n1 || true)
  if [ -z "$line" ]; then
    grep -qE "/${pattern}\.ko$" "$kroot/lib/modules/$kver/modules.builtin" ||
      fail "module $m is not in $kpkg"
    continue # built into the kernel
  fi
  # shellcheck disable=SC2206  # the dependency list is space-separated paths
  files+=(${line%%:*} ${line#*:})
done
for f in $(printf '%s\n' "${files[@]}" | sort -u); do
  mkdir -p "$root/lib/modules/$kver/$(dirname "$f")"
  cp "$kroot/lib/modules/$kver/$f" "$root/lib/modules/$kver/$f"
done
cp "$kroot/lib/modules/$kver"/modules.{builtin,builtin.modinfo,order} "$root/lib/modules/$kver/"
"$bb" depmod -b "$root" "$kver"

# --- systemd-udevd: udevadm is the multi-call binary; its libraries come from this machine ---
udevadm="$work/unpacked-udev/bin/udevadm"
missing=$(ldd "$udevadm" | awk '/not found/ { print $1 }' | tr '\n' ' ')
[ -z "$missing" ] || fail "udevadm needs libraries this machine lacks: $missing(scripts/setup.sh)"
copy_host_file() {
  mkdir -p "$root$(dirname "$1")"
  cp -L "$1" "$root$1"
}
copy_host_file /lib64/ld-linux-x86-64.so.2
for lib in $(ldd "$udevadm" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }'); do
  copy_host_file "$lib"
done
cp "$udevadm" "$root/bin/udevadm"
mkdir -p "$root/lib/systemd"
ln -s /bin/udevadm "$root/lib/systemd/systemd-udevd"
# udev's own rule that marks input devices as touchscreens (ID_INPUT_TOUCHSCREEN), which libinput
# needs to take a device; libinput's device quirks come from this machine like the library itself.
mkdir -p "$root/lib/udev/rules.d"
cp "$work/unpacked-udev/lib/udev/rules.d/60-input-id.rules" "$root/lib/udev/rules.d/"
if [ -d /usr/share/libinput ]; then
  mkdir -p "$root/usr/share"
  cp -r /usr/share/libinput "$root/usr/share/"
fi
: >"$root/etc/udev/udev.conf"
printf 'root:x:0:0:root:/root:/bin/sh\nnobody:x:65534:65534::/:/bin/false\n' >"$root/etc/passwd"
printf 'root:x:0:\nplugdev:x:46:\nnogroup:x:65534:\n' >"$root/etc/group"

# --- /init: PID 1 of the VM ---
cat >"$root/init" <<'INIT'
#!/bin/sh
# PID 1 of the Quorix test VM. run_in_vm.sh adds /quorixvm/settings and /quorixvm/command.
export PATH=/usr/bin:/bin:/usr/sbin:/sbin HOME=/root
mount -t devtmpfs dev /dev 2>/dev/null
exec </dev/null >/dev/console 2>&1
mount -t proc proc /proc
mount -t sysfs sys /sys
chmod 1777 /tmp
TOKEN=none LIMIT=60 MODULES= OUT=
. /quorixvm/settings
# What the program leaves here goes back to the host through OUT (a serial port), at the end.
export QUORIX_VM_OUT=/quorixvm/out
mkdir -p "$QUORIX_VM_OUT"
mark() { echo "QUORIXVM-$TOKEN $*"; }
finish() {
  mark "STATUS $1"
  sync
  poweroff -f
}
mark "BOOTED $(cut -d' ' -f1 /proc/uptime)"
for m in $MODULES; do
  modprobe "$m" || { mark "cannot load module $m"; finish 125; }
done
mount -t configfs none /sys/kernel/config 2>/dev/null
/lib/systemd/systemd-udevd --daemon --resolve-names=never || mark "systemd-udevd did not start"
n=0
while [ ! -e /run/udev/control ] && [ $n -lt 200 ]; do
  sleep 0.05
  n=$((n + 1))
done
[ -e /run/udev/control ] || mark "systemd-udevd is not listening"
mark "START $(cut -d' ' -f1 /proc/uptime)"
timeout -s KILL "$LIMIT" /bin/sh /quorixvm/command
status=$?
[ $status = 137 ] && mark "the program was killed after $LIMIT s"
mark "END $(cut -d' ' -f1 /proc/uptime)"
if [ -n "$OUT" ]; then
  stty -F "$OUT" raw -echo 2>/dev/null
  tar -c -C "$QUORIX_VM_OUT" . | gzip -1 >"$OUT"
fi
finish $status
INIT
chmod 755 "$root/init"

rm -rf "$out.partial"
mkdir -p "$out.partial"
# Uncompressed on purpose: unpacking a compressed initramfs costs time at every boot under TCG.
(cd "$root" && find . -mindepth 1 | LC_ALL=C sort | "$bb" cpio -o -H newc -R 0:0 2>/dev/null) \
  >"$out.partial/base.cpio"
cp "$bb" "$out.partial/busybox"
vmlinuz=$(ls "$kroot"/boot/vmlinuz-*)
cp "$vmlinuz" "$out.partial/vmlinuz"
# Debian's bzImage wraps an xz stream of the ELF kernel; qemu starts that ELF directly (PVH),
# skipping the firmware and the decompressor, which under TCG take seconds of every boot.
if grep -q '^CONFIG_PVH=y' "$config"; then
  offset=$(LC_ALL=C grep -obUaP '\xfd7zXZ\x00' "$vmlinuz" | head -n1 | cut -d: -f1 || true)
  if [ -n "$offset" ]; then
    tail -c +$((offset + 1)) "$vmlinuz" | xz -dc 2>/dev/null >"$out.partial/vmlinux" || true
  fi
  if [ "$(head -c 4 "$out.partial/vmlinux" 2>/dev/null)" != $'\x7fELF' ]; then
    note "no ELF kernel inside $vmlinuz: the VM boots the bzImage"
    rm -f "$out.partial/vmlinux"
  fi
fi
{
  for deb in "$work"/debs/*.deb; do
    echo "package $(basename "$deb")"
  done
  echo "kernel $kver"
  (cd "$root/lib/modules/$kver" && find . -name '*.ko*' | LC_ALL=C sort | sed 's/^/module /')
} >"$out.partial/manifest.txt"
echo "$stamp" >"$out.partial/.stamp"
rm -rf "$out"
mv "$out.partial" "$out"
ln -sfn "$(basename "$out")" "$cache/latest-$stamp"
note "image ready in $((SECONDS - started)) s ($(du -sh "$out" | cut -f1))"
echo "$out"
