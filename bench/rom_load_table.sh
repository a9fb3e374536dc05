#!/usr/bin/env bash
# Plays bkbin's tape recordings into an emulated BK-0010-01 running the
# machine's own monitor ROM, and prints which of them its loader loaded:
# every rate of RATES, every size of SIZES, at the load addresses 1000 and
# 40000 (octal). A size that does not fit below the end of the BK-0010's RAM
# (100000 octal) is cut to the bytes that do: the ROM stops a load that runs
# into the system area. The emulator is not part of the project; give the
# folder of its check.sh and its built program.
# Usage: bench/rom_load_table.sh BUILD_DIR EMULATOR_DIR EMULATOR_PROGRAM [RATES [SIZES]]
#   e.g. bench/rom_load_table.sh build-dev ../shared/bk-emulator /tmp/bktape
# Exit status 0 when every case loaded.
set -euo pipefail
bkbin="$(realpath "$1")/bkbin"
check="$(realpath "$2")/check.sh"
export BKTAPE="$(realpath "$3")"
rates="${4:-22050 32000 44100 48000 96000}"
sizes="${5:-1 3 2000 20000}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

failed=0
printf '| Rate (Hz) | Bytes | Address | ROM loader |\n|---|---|---|---|\n'
for rate in $rates; do
    for size in $sizes; do
        for address in 1000 40000; do
            bytes=$(( size < 0100000 - 0$address ? size : 0100000 - 0$address ))
            shown=$size
            (( bytes == size )) || shown="$bytes (of $size: RAM ends at 100000)"
            name="T${bytes}A${address}"
            head -c "$bytes" /dev/urandom >"$dir/$name"
            "$bkbin" convert -q -f -a "$address" "$dir/$name"
            "$bkbin" wav -q -f -r "$rate" "$dir/$name.bin"
            if sh "$check" "$dir/$name.wav" "$dir/$name.bin" "$name" >"$dir/log" 2>&1; then
                result="loaded, memory equal"
            else
                result="FAILED: $(grep -m1 FAIL "$dir/log" || tail -1 "$dir/log")"
                failed=1
            fi
            printf '| %s | %s | %s | %s |\n' "$rate" "$shown" "$address" "$result"
        done
    done
done
exit "$failed"
