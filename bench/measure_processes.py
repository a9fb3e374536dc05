#!/usr/bin/env python3
"""Measures whole processes and prints Markdown tables.

- bkbin convert of a 65,531-byte plain file against cp of the same file and
  against a short Python script doing the same conversion with struct: median
  wall time of several runs, ratios, peak memory;
- the window program's time from start to its first painted pixels against an
  empty Qt window, and the peak memory of both (on the X display in DISPLAY);
- the system calls of one conversion (strace) against the least it needs.

Usage: measure_processes.py BUILD-DIR [RUNS]
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PY_CONVERT = (
    "import struct, sys\n"
    "data = open(sys.argv[1], 'rb').read()\n"
    "with open(sys.argv[2], 'wb') as out:\n"
    "    out.write(struct.pack('<HH', 0o1000, len(data)) + data)\n"
)
SIZE = 65531


def run_once(argv):
    """Wall time of one run in ms."""
    start = time.perf_counter()
    subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return (time.perf_counter() - start) * 1000


def peak_kib(argv):
    """Peak resident memory in KiB, measured by GNU time: a child forked from
    this Python process would count the Python image it started as."""
    report = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, check=True).stderr
    return int(report.strip().splitlines()[-1])


def measure(argv, runs):
    return statistics.median(run_once(argv) for _ in range(runs)), peak_kib(argv)


def conversion_table(build, runs):
    bkbin = os.path.join(build, "bkbin")
    rows = []
    for place in [tempfile.gettempdir(), "/dev/shm"]:
        if not os.access(place, os.W_OK):
            continue
        work = tempfile.mkdtemp(dir=place)
        data = os.path.join(work, "prog")
        with open(data, "wb") as f:
            f.write(os.urandom(SIZE))
        script = os.path.join(work, "convert.py")
        with open(script, "w") as f:
            f.write(PY_CONVERT)
        cases = [
            ("bkbin convert -a 1000 -f", [bkbin, "convert", "-a", "1000", "-f", data]),
            ("cp", ["cp", data, data + ".copy"]),
            ("python3 + struct", [sys.executable, script, data, data + ".py.bin"]),
        ]
        results = [(name, *measure(argv, runs)) for name, argv in cases]
        with open(data + ".bin", "rb") as a, open(data + ".py.bin", "rb") as b:
            assert a.read() == b.read(), "bkbin and the Python script disagree"
        base = results[0][1]
        fs = subprocess.run(["stat", "-f", "-c", "%T", work], capture_output=True, text=True).stdout.strip()
        for name, ms, kib in results:
            rows.append(f"| {name} | {place} ({fs}) | {ms:.2f} | {ms / base:.2f} | {kib} |")
        shutil.rmtree(work)
    print(f"### Converting a {SIZE:,}-byte file ({runs} runs each, median)\n")
    print("| Command | Directory | Median ms | Ratio to bkbin | Peak KiB |")
    print("|---|---|---:|---:|---:|")
    print("\n".join(rows))
    print()


def first_paint_table(build, runs):
    probe = os.path.join(build, "bench", "first_paint_probe")
    cases = [
        ("tresmolvadin", os.path.join(build, "tresmolvadin")),
        ("empty Qt window", os.path.join(build, "bench", "empty_window")),
    ]
    results = []
    for name, program in cases:
        out = subprocess.run([probe, str(runs), "327", "173", "370", "290", program],
                             capture_output=True, text=True, check=True).stdout.split("\n")
        samples = [tuple(map(int, line.split())) for line in out if line.strip()]
        results.append((name, statistics.median(s[0] for s in samples), statistics.median(s[1] for s in samples)))
    base_ms, base_kib = results[1][1], results[1][2]
    print(f"### Window start to first paint on Xvfb ({runs} runs each, median)\n")
    print("| Program | Median ms to first paint | Ratio | Peak KiB (median) | Ratio |")
    print("|---|---:|---:|---:|---:|")
    for name, ms, kib in results:
        print(f"| {name} | {ms:.0f} | {ms / base_ms:.2f} | {kib:.0f} | {kib / base_kib:.2f} |")
    print()


LEAST = ["openat (input)", "fstat (size)", "read", "close", "openat (temporary)", "write", "fsync", "close",
         "rename"]


def syscall_table(build):
    bkbin = os.path.join(build, "bkbin")
    work = tempfile.mkdtemp()
    data = os.path.join(work, "prog")
    with open(data, "wb") as f:
        f.write(os.urandom(SIZE))
    trace = os.path.join(work, "trace.txt")
    subprocess.run(["strace", "-f", "-o", trace, bkbin, "convert", "-a", "1000", "-f", data],
                   stdout=subprocess.DEVNULL, check=True)
    lines = open(trace).read().splitlines()
    # The conversion starts at the first call that names the input; before it
    # is the start of the process (loader, libraries, locale, streams).
    first = next(i for i, line in enumerate(lines) if data in line and "execve(" not in line)
    names = [m.group(1) for m in (re.match(r"\d+\s+(\w+)\(", l) for l in lines[first:]) if m]
    counts = {}
    for name in names:
        counts[name] = counts.get(name, 0) + 1
    startup = sum(1 for l in lines[:first] if re.match(r"\d+\s+\w+\(", l))
    print("### System calls of one `bkbin convert` of the file (strace -f)\n")
    print(f"Process start (loader, libraries, streams) before the first call that names the input: {startup} calls. "
          f"From there to the end: {len(names)} calls; the least a conversion needs: {len(LEAST)} "
          f"({', '.join(LEAST)}).\n")
    print("| Call | Count |")
    print("|---|---:|")
    for name, count in sorted(counts.items(), key=lambda kv: (-kv[1], kv[0])):
        print(f"| {name} | {count} |")
    print("\nIn order:\n")
    print("```")
    for line in lines[first:]:
        print(re.sub(r"^\d+\s+", "", line).replace(work, "DIR")[:110])
    print("```\n")
    shutil.rmtree(work)


def main():
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    conversion_table(build, runs)
    if os.environ.get("DISPLAY"):
        first_paint_table(build, max(5, runs // 2))
    syscall_table(build)


if __name__ == "__main__":
    main()
