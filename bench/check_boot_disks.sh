#!/usr/bin/env bash
# Boots disks made by `bkbin disk create --boot` in an emulated BK-0011M (the
# bk-disk harness, run as a black box) and checks that each starts its DOS and
# that a file added afterwards with `bkbin disk add` shows in the DOS's own
# catalogue on the screen. Prints the screen lines of each system.
# Usage: bench/check_boot_disks.sh BUILD_DIR BKDISK ROMDIR SAMPLES_DIR
#   BKDISK: the harness's program; ROMDIR: its ROMs; SAMPLES_DIR holds the
#   MK-DOS 3.15 and ANDOS 3.30 system disks MKDOS315.IMG and ANDOS330.IMG.
set -euo pipefail
[[ $# -eq 4 ]] || { sed -n '2,8p' "$0" >&2; exit 2; }
bkbin="$(realpath "$1")/bkbin"
bkdisk="$2"
roms="$3"
samples="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'made by bkbin disk add\n' >"$work/hello.txt"

failed=0
# check SYSTEM-DISK NAME KEYS...: make the boot disk, add HELLO.TXT, boot it
# until the name shows (with the harness's keys, if the shell needs any).
check()
{
    local system_disk=$1 name=$2
    shift 2
    local image="$work/$name.img"
    echo "== $name: bkbin disk create --boot $(basename "$system_disk")"
    "$bkbin" disk create --boot "$system_disk" "$image"
    "$bkbin" disk info "$image" | grep 'bootable'
    "$bkbin" disk add -n HELLO.TXT "$image" "$work/hello.txt"
    if "$bkdisk" "$roms" "$image" "$@" --until 'HELLO' --seconds 60 >"$work/$name.txt" 2>"$work/$name.err"; then
        echo "$name: booted; HELLO.TXT is in the DOS's catalogue:"
    else
        echo "$name: HELLO.TXT never appeared on the screen:" >&2
        cat "$work/$name.err" >&2
        failed=1
    fi
    grep -v '^[[:space:]]*$' "$work/$name.txt"
}

check "$samples/MKDOS315.IMG" mkdos
check "$samples/ANDOS330.IMG" andos --keys '\n' --keys-after 10
exit "$failed"
