#!/usr/bin/env bash
# Runs one program as root inside a throw-away VM and exits with its exit status.
#
#   tests/vm/run_in_vm.sh [--file SRC[=DEST]]... [--files-from LIST]... [--timeout SECONDS]
#                         [--memory MIB] [--out DIR] [--] PROGRAM [ARGS...]
#
# The VM is Debian's own kernel under qemu-system-x86_64 with software emulation (TCG), booted
# from the image of make_image.sh (built on first use, then cached). Before the program starts,
# /init loads hid, hid-generic, hid-multitouch, usbhid, evdev, dummy_hcd, libcomposite, usb_f_hid
# and configfs, mounts configfs on /sys/kernel/config and starts systemd-udevd, so a program can
# make a USB HID gadget that the kernel sees as a real USB device (with input devices for its
# touch interface).
#
# PROGRAM, the shared libraries ldd lists for it and every --file go into the VM at their paths
# on this machine (a --file with =DEST goes to DEST instead, e.g. a udev rule to
# /etc/udev/rules.d/). --files-from LIST names more of them, one a line (blank lines and lines
# starting with # are skipped): SRC or SRC=DEST, where SRC is a file or a folder on this machine,
# an absolute path or one relative to LIST's folder. A folder comes with everything below it; a
# symbolic link is staged as the file it points to (a dangling one is left out), and every ELF
# file brings its shared libraries as a --file does. The program starts in this machine's current
# folder, stdin /dev/null.
# Its output is printed as it comes, together with kernel messages of warning level. With --out
# DIR, what the program leaves in the folder $QUORIX_VM_OUT comes back into DIR once it ends
# (through a second serial port, as a compressed tar).
#
# Exit status: the program's; 124 when the VM ran past the time limit (default 240 s, of which
# the program may use all but 40); 125 when the VM ended without telling the program's status
# (a kernel panic, a bad image); 77 when qemu-system-x86_64 is missing or the image cannot be
# built -- except when CI=true, where those are failures (status 1), not skips.
#
# Environment: QUORIX_VM_TIMEOUT (seconds, as --timeout), QUORIX_VM_MEMORY (MiB, as --memory;
# 512 by default, a desktop session in the VM wants 1024),
# QUORIX_VM_ACCEL (tcg; kvm where /dev/kvm works), QUORIX_VM_QEMU (the emulator to run),
# QUORIX_VM_LOG (file to keep the whole console in), QUORIX_VM_VERBOSE=1 (print the boot too),
# and those of make_image.sh.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
say() { echo "run_in_vm.sh: $*" >&2; }
unavailable() {
  if [ "${CI:-}" = true ]; then
    say "$* -- under CI this is a failure, not a skip"
    exit 1
  fi
  say "$*: skipped"
  exit 77
}

files=()
lists=()
limit=${QUORIX_VM_TIMEOUT:-240}
memory=${QUORIX_VM_MEMORY:-512}
out_dir=
while [ $# -gt 0 ]; do
  case $1 in
    --file) files+=("$2"); shift 2 ;;
    --files-from) lists+=("$2"); shift 2 ;;
    --timeout) limit=$2; shift 2 ;;
    --memory) memory=$2; shift 2 ;;
    --out) out_dir=$2; shift 2 ;;
    --) shift; break ;;
    -*) say "unknown option $1"; exit 2 ;;
    *) break ;;
  esac
done
if [ $# -lt 1 ]; then
  echo "usage: $0 [--file SRC[=DEST]]... [--files-from LIST]... [--timeout SECONDS]" \
    "[--memory MIB] [--out DIR] [--] PROGRAM [ARGS...]" >&2
  exit 2
fi
[[ $limit =~ ^[0-9]+$ ]] || { say "the time limit must be whole seconds: $limit"; exit 2; }
[[ $memory =~ ^[0-9]+$ ]] || { say "the memory must be whole MiB: $memory"; exit 2; }
program=$(realpath -e "$1" 2>/dev/null) || { say "no such program: $1"; exit 2; }
shift

qemu=${QUORIX_VM_QEMU:-qemu-system-x86_64}
command -v "$qemu" >/dev/null || unavailable "$qemu is missing (apt-get install qemu-system-x86)"
wall_start=$EPOCHREALTIME
image=$("$here/make_image.sh") || unavailable "the VM image could not be built"
kernel=$image/vmlinux
[ -f "$kernel" ] || kernel=$image/vmlinuz

tmp=$(mktemp -d "${TMPDIR:-/tmp}/quorix-vm-run.XXXXXX")
vm_pid=
cleanup() {
  [ -n "$vm_pid" ] && kill "$vm_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

stage=$tmp/stage
mkdir -p "$stage/quorixvm"
# Copies the libraries that ldd lists for an ELF file into the stage (none for other files).
stage_libraries() { # file
  local libs
  libs=$(ldd "$1" 2>/dev/null) || return 0 # static, or no ELF program or library
  if grep -q 'not found' <<<"$libs"; then
    say "$1 needs libraries that are missing here: $(grep 'not found' <<<"$libs" | tr -s ' \t\n' ' ')"
    return 1
  fi
  local lib
  for lib in $(awk '$2 == "=>" && $3 ~ /^\// { print $3 } $1 ~ /^\// { print $1 }' <<<"$libs"); do
    [ -e "$stage$lib" ] && continue
    mkdir -p "$stage$(dirname "$lib")"
    cp -L "$lib" "$stage$lib"
  done
}
# Copies a file into the stage at dest, and for a dynamically linked one its libraries too.
stage_file() { # src dest
  mkdir -p "$stage$(dirname "$2")"
  cp -L "$1" "$stage$2" || return 1
  [ "$(head -c 4 "$1" | tr -d '\0')" = $'\x7fELF' ] || return 0
  stage_libraries "$1"
}
# Copies a folder into the stage at dest, links followed (a dangling one is left out), and the
# libraries of the ELF files in it.
stage_folder() { # src dest
  mkdir -p "$stage$2"
  cp -rL "$1/." "$stage$2/" 2>/dev/null || say "$1: links that lead nowhere were left out"
  local file
  while IFS= read -r -d '' file; do
    stage_libraries "${1}${file#"$stage$2"}" || return 1
  done < <(LC_ALL=C grep -rlZP '^\x7fELF' "$stage$2")
}
stage_file "$program" "$program" || exit 2
for entry in ${files[@]+"${files[@]}"}; do
  src=${entry%%=*}
  dest=${entry#*=}
  [ "$entry" = "$src" ] && dest=$(realpath -m "$src")
  [ -f "$src" ] || { say "--file: no such file: $src"; exit 2; }
  stage_file "$src" "$dest" || exit 2
done
for list in ${lists[@]+"${lists[@]}"}; do
  [ -f "$list" ] || { say "--files-from: no such list: $list"; exit 2; }
  list_dir=$(cd "$(dirname "$list")" && pwd)
  while IFS= read -r entry || [ -n "$entry" ]; do
    entry=${entry%"${entry##*[![:space:]]}"} # trailing blanks
    case $entry in '' | '#'*) continue ;; esac
    src=${entry%%=*}
    dest=${entry#*=}
    [ "${src#/}" = "$src" ] && src=$list_dir/$src
    [ "$entry" = "${entry%%=*}" ] && dest=$(realpath -ms "$src")
    if [ -d "$src" ]; then
      stage_folder "$src" "$dest" || exit 2
    elif [ -f "$src" ]; then
      stage_file "$src" "$dest" || exit 2
    else
      say "$list: no such file or folder: $src"
      exit 2
    fi
  done <"$list"
done

# Shell quoting for the VM's busybox sh: 'text' with each ' written as '\''.
quote() { printf "'%s'" "${1//\'/\'\\\'\'}"; }
token="$$$RANDOM$RANDOM"
program_limit=$((limit > 50 ? limit - 40 : 10))
{
  echo "TOKEN=$token"
  echo "LIMIT=$program_limit"
  echo "MODULES='hid hid-generic hid-multitouch usbhid evdev dummy_hcd libcomposite usb_f_hid configfs'"
  [ -z "$out_dir" ] || echo "OUT=/dev/ttyS1"
} >"$stage/quorixvm/settings"
{
  echo "mkdir -p $(quote "$PWD"); cd $(quote "$PWD") || exit 125"
  printf 'exec %s' "$(quote "$program")"
  for arg in "$@"; do printf ' %s' "$(quote "$arg")"; done
  echo
} >"$stage/quorixvm/command"

# The kernel unpacks the base archive and then this run's archive over it; an archive must start
# at a multiple of four bytes, so zeros pad the first one.
(cd "$stage" && find . -mindepth 1 | LC_ALL=C sort | "$image/busybox" cpio -o -H newc -R 0:0 2>/dev/null) \
  >"$tmp/run.cpio"
base_size=$(stat -c %s "$image/base.cpio")
{
  cat "$image/base.cpio"
  head -c $(((4 - base_size % 4) % 4)) /dev/zero
  cat "$tmp/run.cpio"
} >"$tmp/initrd"

accel=${QUORIX_VM_ACCEL:-tcg}
out_port=()
if [ -n "$out_dir" ]; then
  mkdir -p "$out_dir" || { say "--out: cannot make $out_dir"; exit 2; }
  : >"$tmp/out"
  # Named, the console stays the first port (on stdio) and this one the second (ttyS1).
  out_port=(-serial mon:stdio -serial "file:$tmp/out")
fi
mkfifo "$tmp/console"
vm_start=$EPOCHREALTIME
timeout -k 5 "$limit" "$qemu" -accel "$accel" -m "$memory" -smp 1 \
  -nographic -no-reboot -nic none -vga none ${out_port[@]+"${out_port[@]}"} \
  -kernel "$kernel" -initrd "$tmp/initrd" -append "console=ttyS0 quiet panic=-1" \
  </dev/null >"$tmp/console" 2>&1 &
vm_pid=$!

marker="QUORIXVM-$token"
status= booted= started= ended= guest_start= in_program=0
log=${QUORIX_VM_LOG:-/dev/null}
: >"$log"
while IFS= read -r line || [ -n "$line" ]; do
  line=${line%$'\r'}
  printf '%s\n' "$line" >>"$log"
  # The firmware's last line may run into /init's first, so a mark may start inside a line.
  case $line in
    *"$marker "*)
      mark=${line#*"$marker "}
      case $mark in
        "BOOTED "*) booted=$EPOCHREALTIME ;;
        "START "*) started=$EPOCHREALTIME guest_start=${mark#START } in_program=1 ;;
        "END "*) ended=$EPOCHREALTIME in_program=0 ;;
        "STATUS "*) status=${mark#STATUS } ;;
        *) say "VM: $mark" ;;
      esac
      ;;
    *) [ "$in_program" = 1 ] || [ "${QUORIX_VM_VERBOSE:-0}" = 1 ] && printf '%s\n' "$line" ;;
  esac
done <"$tmp/console"
wait "$vm_pid"
vm_status=$?
vm_pid=
wall_end=$EPOCHREALTIME

seconds() { # from to
  if [ -n "$1" ] && [ -n "$2" ]; then
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f s", b - a }'
  else
    echo "?"
  fi
}
if [ -n "$out_dir" ] && [ -s "$tmp/out" ]; then
  gzip -dc <"$tmp/out" | tar -x -C "$out_dir" || say "--out: what the VM sent back is damaged"
fi
say "accel $accel: qemu to /init $(seconds "$vm_start" "$booted"), to the program $(seconds "$vm_start" "$started") (guest uptime ${guest_start:-?} s), program $(seconds "$started" "$ended"), wall $(seconds "$wall_start" "$wall_end")"
if [[ $status =~ ^[0-9]+$ ]]; then
  exit "$status"
fi
if [ "$vm_status" = 124 ] || [ "$vm_status" = 137 ]; then
  say "the VM ran past its time limit of $limit s and was stopped"
  exit 124
fi
say "the VM ended (qemu status $vm_status) without the program's exit status"
exit 125
