#!/usr/bin/env bash
# Installs the Debian package into a clean Debian 12 root (a debootstrap chroot), runs
# `quorix --help` and quorix-replay of the shipped demo scenario there, removes the package again
# and checks that nothing of it is left behind. Needs root and debootstrap. The chroot is made from
# the Debian 12 mirror this machine's apt uses (its sources, as apt reads them), or DEBIAN_MIRROR.
# Usage: scripts/check-deb-chroot.sh PACKAGE.deb [CHROOT_DIR]
set -euo pipefail
deb=$(readlink -f "$1")
root=${2:-/var/tmp/quorix-chroot}
# The repository of bookworm's main component among apt's own index targets (run apt-get update
# first when the lists are missing).
apt_mirror() {
  apt-get indextargets --format '$(CODENAME) $(COMPONENT) $(IDENTIFIER) $(REPO_URI)' 2>/dev/null |
    awk '$1 == "bookworm" && $2 == "main" && $3 == "Packages" { print $4; exit }'
}
mirror=${DEBIAN_MIRROR:-$(apt_mirror)}
if [ -z "$mirror" ]; then
  echo "no Debian 12 (bookworm) main repository in apt's sources: run apt-get update, or set" \
    "DEBIAN_MIRROR" >&2
  exit 2
fi
if [ ! -x "$root/usr/bin/apt-get" ]; then
  rm -rf "$root"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >/dev/null
fi
mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
trap 'umount "$root/proc" 2>/dev/null || true' EXIT
cp "$deb" "$root/tmp/"
name=$(basename "$deb")
in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    DEBIAN_FRONTEND=noninteractive "$@"
}

in_root find / -xdev \( -path /proc -o -path /tmp -o -path /var/cache -o -path /var/lib -o \
  -path /var/log -o -path /etc/ld.so.cache \) -prune -o -print | sort >"$root/tmp/before.txt"
in_root apt-get update -q >/dev/null
in_root apt-get install -y -q --no-install-recommends "/tmp/$name" \
  >/tmp/quorix-chroot-install.log
echo "installed: $(in_root dpkg-query -W -f='${Package} ${Version}' quorix)"
in_root quorix --help | head -3
in_root sh -c 'cd /tmp && quorix-replay /usr/share/quorix/demo.scn | tail -3'
in_root dpkg -L quorix >"$root/tmp/package-files.txt"
echo "files of the package: $(wc -l <"$root/tmp/package-files.txt")"
in_root apt-get purge -y -q --autoremove quorix >/dev/null
in_root find / -xdev \( -path /proc -o -path /tmp -o -path /var/cache -o -path /var/lib -o \
  -path /var/log -o -path /etc/ld.so.cache \) -prune -o -print | sort >"$root/tmp/after.txt"
# Nothing of the package is left ...
left=0
while read -r f; do
  if [ -f "$root$f" ] || [ -L "$root$f" ]; then
    echo "left behind: $f"
    left=1
  fi
done <"$root/tmp/package-files.txt"
# ... and nothing else is new, but for the system's own state that installing the dependencies
# (udev adds groups) leaves: backups of the account files and run-time files.
if diff "$root/tmp/before.txt" "$root/tmp/after.txt" | grep '^>' |
    grep -vE '^> (/etc/(passwd|group|shadow|gshadow)-|/run(/.*)?)$'; then
  left=1
fi
[ "$left" -eq 0 ] || { echo "the package left the files above behind"; exit 1; }
echo "package check in a clean Debian 12 root: installs, runs, and leaves nothing behind on removal"
