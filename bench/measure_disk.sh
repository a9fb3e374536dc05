#!/usr/bin/env bash
# Whole-process figures of the disk commands on the two sample disks, side by
# side with mtools in the same run, interleaved: extracting every file of the
# ANDOS disk against mcopy -s of the same files followed by sync -f, listing
# against mdir -/, and bkbin's peak memory against the image's size.
# Usage: bench/measure_disk.sh BUILD_DIR [RUNS [SAMPLES_DIR]]
set -euo pipefail
bkbin="$(realpath "$1")/bkbin"
runs="${2:-11}"
samples="$(realpath "${3:-$(dirname "$0")/../../shared/disk-samples}")"
andos="$samples/ANDOS330.IMG"
mkdos="$samples/MKDOS315.IMG"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

seconds() { /usr/bin/time -f %e "$@" 2>&1 >/dev/null | tail -1; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for run in $(seq "$runs"); do
    mkdir "$work/bkbin-$run" "$work/mcopy-$run"
    echo "bkbin_extract $(seconds "$bkbin" disk extract -q --raw -C "$work/bkbin-$run" "$andos")"
    echo "mcopy_sync $(seconds sh -c 'mcopy -s -n -i "$1" "::*" "$2/" && sync -f "$2"' sh "$andos" "$work/mcopy-$run")"
    echo "bkbin_list $(seconds "$bkbin" disk list "$andos")"
    echo "mdir $(seconds mdir -/ -i "$andos" ::)"
    rm -rf "$work/bkbin-$run" "$work/mcopy-$run"
done >"$work/times"
figure() { awk -v k="$1" '$1 == k { print $2 }' "$work/times" | median; }

peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
mkdir "$work/out"
version_kb=$(peak_kb "$bkbin" --version)
list_andos_kb=$(peak_kb "$bkbin" disk list "$andos")
list_mkdos_kb=$(peak_kb "$bkbin" disk list "$mkdos")
extract_andos_kb=$(peak_kb "$bkbin" disk extract -q -f -C "$work/out" "$andos")
extract_mkdos_kb=$(peak_kb "$bkbin" disk extract -q -f -C "$work/out" "$mkdos")
files=$(find "$work/out" -type f | wc -l)

python3 - "$runs" "$(figure bkbin_extract)" "$(figure mcopy_sync)" "$(figure bkbin_list)" "$(figure mdir)" \
    "$version_kb" "$list_andos_kb" "$list_mkdos_kb" "$extract_andos_kb" "$extract_mkdos_kb" "$(stat -c %s "$andos")" "$files" <<'PY'
import sys
runs, extract, mcopy, listing, mdir = sys.argv[1], *map(float, sys.argv[2:6])
version, list_a, list_m, extract_a, extract_m, image, files = map(int, sys.argv[6:13])
ratio = lambda a, b: f"{a / b:.2f}x" if b > 0 else "n/a (under the timer's 10 ms)"
print(f"| What (median of {runs}, interleaved) | bkbin | mtools | bkbin / mtools |")
print("|---|---|---|---|")
print(f"| every file of ANDOS330.IMG (88 files) written and made durable | {extract:.2f} s | {mcopy:.2f} s (mcopy -s, sync -f) | {ratio(extract, mcopy)} |")
print(f"| list the whole disk | {listing:.2f} s | {mdir:.2f} s (mdir -/) | {ratio(listing, mdir)} |")
print()
print(f"| Peak memory (max RSS), image {image / 1e6:.2f} MB | max RSS | above `bkbin --version` ({version / 1e3:.1f} MB) |")
print("|---|---|---|")
for what, kb in (("list ANDOS330.IMG", list_a), ("list MKDOS315.IMG", list_m),
                 ("extract ANDOS330.IMG", extract_a), (f"extract MKDOS315.IMG ({files} files in all)", extract_m)):
    above = (kb - version) * 1024
    print(f"| {what} | {kb / 1e3:.1f} MB | {above / 1e6:.2f} MB ({above / image:.2f}x the image) |")
PY
