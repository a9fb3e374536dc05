#!/usr/bin/env bash
# Builds a Release build in build-bench and runs every benchmark: the core's
# micro-benchmarks, then the whole-process measurements on a virtual display.
# Prints Markdown for BENCHMARKS.md. Usage: bench/run-benchmarks.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-21}"
scripts/install-packages build test bench >&2

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)" --target core_bench bkbin tresmolvadin label_window first_paint_probe >&2

echo "### Core micro-benchmarks (Google Benchmark)"
echo
echo '```'
build-bench/bench/core_bench --benchmark_min_time=0.2 2>&1
echo '```'
echo
xvfb-run -a -s "-screen 0 1024x768x24" python3 bench/measure_processes.py build-bench "$runs"
# The disk commands against mtools need the two sample disks, kept outside the project.
if [[ -f ../shared/disk-samples/ANDOS330.IMG && -f ../shared/disk-samples/MKDOS315.IMG ]]; then
    echo
    echo "### Disk images against mtools"
    echo
    bench/measure_disk.sh build-bench 11 ../shared/disk-samples
fi
