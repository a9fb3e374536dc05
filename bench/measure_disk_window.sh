#!/usr/bin/env bash
# The disk window against the converter window, side by side in one run on a
# virtual X display, interleaved: time from start to the first painted pixels
# (the middle of the converter's window; the disk window's table showing the
# MK-DOS sample disk's top directory) and peak memory (VmHWM) once each is up.
# Both programs are watched through a rectangle of the same size: each look
# copies it from the X server, which the programs measured need as well, so a
# larger rectangle would load the machine more for one of them than for the
# other. Each window is painted whole in its first frame.
# Usage: bench/measure_disk_window.sh BUILD_DIR [RUNS [SAMPLES_DIR]]
set -euo pipefail
build="$(realpath "$1")"
runs="${2:-31}"
samples="$(realpath "${3:-$(dirname "$0")/../../shared/disk-samples}")"
source "$(dirname "$0")/../tests/support/own_display.sh" "$@"
export XDG_CONFIG_HOME="$work/config"

probe="$build/bench/first_paint_probe"
image="$samples/MKDOS315.IMG"
for _ in $(seq "$runs"); do
    # The middle of the converter's window at its designed place; the disk
    # window's table, where the names of the first rows are drawn.
    echo "converter $("$probe" 1 400 240 200 150 "$build/tresmolvadin")"
    echo "disk $("$probe" 1 300 90 200 150 "$build/tresmolvadin-disk" "$image")"
done > "$work/samples.txt"

python3 - "$work/samples.txt" "$(stat -c %s "$image")" "$runs" <<'PY'
import statistics, sys
samples, image_kib, runs = {}, int(sys.argv[2]) / 1024, int(sys.argv[3])
for line in open(sys.argv[1]):
    name, ms, kib = line.split()
    samples.setdefault(name, []).append((float(ms), int(kib)))
ms = {name: statistics.median(s[0] for s in values) for name, values in samples.items()}
kib = {name: statistics.median(s[1] for s in values) for name, values in samples.items()}
print(f"### Disk window against the converter window on Xvfb ({runs} runs each, interleaved, median)\n")
print("| Program | Median ms to first paint | Ratio | Peak KiB (median) | Above the converter, KiB |")
print("|---|---:|---:|---:|---:|")
print(f"| tresmolvadin (converter window) | {ms['converter']:.1f} | 1.00 | {kib['converter']:.0f} | 0 |")
print(f"| tresmolvadin-disk on the MK-DOS sample | {ms['disk']:.1f} | {ms['disk'] / ms['converter']:.2f} "
      f"| {kib['disk']:.0f} | {kib['disk'] - kib['converter']:.0f} |")
print(f"\nAbove the converter less the image ({image_kib:.0f} KiB): {kib['disk'] - kib['converter'] - image_kib:.0f} KiB.")
# Each run starts the converter and then the disk window, so the ratio within
# a run is measured on the machine as it was then; its median moves less with
# the machine's load over the whole script than the ratio of the medians does.
paired = statistics.median(d[0] / c[0] for c, d in zip(samples["converter"], samples["disk"]))
print(f"Median of the ratios within each run: {paired:.2f}.")
PY
