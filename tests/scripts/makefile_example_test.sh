#!/usr/bin/env bash
# The example Makefile on each writable system: the disk boots by its own
# check, holds the program and the data folder, is made again only when an
# input changes, and comes out byte for byte the same from the same inputs.
# Usage: makefile_example_test.sh MAKEFILE BKBIN WRITE_SYSTEM_DISK
set -euo pipefail
makefile=$(realpath "$1")
bkbin=$(realpath "$2")
write_system_disk=$(realpath "$3")
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for system in mkdos andos; do
    dir="$work/$system"
    mkdir -p "$dir/data/levels"
    cd "$dir"
    cp "$makefile" Makefile
    "$write_system_disk" "$system" system.img
    printf '\000\002\005\000hello' > game.bin # what an assembler would make: 5 bytes at 1000
    printf 'LEVEL 1' > data/levels/one
    printf 'NOTES' > data/readme
    build() { make -s BKBIN="$bkbin" SOURCE_DATE_EPOCH=1700000000 "$@" > make.log 2>&1 || { cat make.log >&2; fail "$system: make $*"; }; }

    build game.img.list
    "$bkbin" disk info game.img | grep -qx '  bootable: yes' || fail "$system: the disk does not boot: $("$bkbin" disk info game.img)"
    for path in game data/readme data/levels/one; do
        grep -q " $path\$" game.img.list || fail "$system: $path is not on the disk: $(cat game.img.list)"
    done
    first=$(sha1sum < game.img)

    # Nothing changed: nothing is made. A timestamp changed: the same bytes.
    make -q BKBIN="$bkbin" SYSTEM_DISK=system.img || fail "$system: make would build again with nothing changed"
    touch -d '2001-01-01' data/readme game.bin
    touch data/levels/one
    build -B
    [[ $(sha1sum < game.img) == "$first" ]] || fail "$system: the same inputs made other bytes"

    # A data file changed: the disk is made again and holds it.
    printf 'LEVEL 2' > data/levels/one
    build game.img.list
    [[ $(sha1sum < game.img) != "$first" ]] || fail "$system: a changed data file left the disk as it was"
    "$bkbin" disk extract -q --raw -C out game.img data/levels/one
    [[ $(cat out/data/levels/one) == 'LEVEL 2' ]] || fail "$system: the changed file is not on the disk"
    cd "$work"
done
echo "the example Makefile passed"
