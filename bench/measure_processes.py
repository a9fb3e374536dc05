#!/usr/bin/env python3
"""Measures whole processes and prints Markdown tables.

- bkbin convert of a 65,531-byte plain file against cp of the same file and
  against a short Python script doing the same conversion with struct: median
  wall time of several runs, ratios, peak memory;
- one conversion in a directory of 20,000 entries against one in an empty
  directory, runs interleaved;
- 1,000 files of 4 KiB converted by one bkbin call against a Python script that
  writes each output with one fsync;
- the window program's time from start to its first painted pixels against a
  Qt window holding one label, and the peak memory of both (on the X display
  in DISPLAY);
- the system calls of one conversion (strace), from opening the input (or its
  directory, held open for the output) to exit.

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
        ("Qt window with one label", os.path.join(build, "bench", "label_window")),
    ]
    results = []
    for name, program in cases:
        out = subprocess.run([probe, str(runs), "327", "173", "370", "290", program],
                             capture_output=True, text=True, check=True).stdout.split("\n")
        samples = [(float(ms), int(kib)) for ms, kib in (line.split() for line in out if line.strip())]
        results.append((name, statistics.median(s[0] for s in samples), statistics.median(s[1] for s in samples)))
    base_ms, base_kib = results[1][1], results[1][2]
    print(f"### Window start to first paint on Xvfb ({runs} runs each, median)\n")
    print("| Program | Median ms to first paint | Ratio | Peak KiB (median) | Above the label window, KiB |")
    print("|---|---:|---:|---:|---:|")
    for name, ms, kib in results:
        print(f"| {name} | {ms:.0f} | {ms / base_ms:.2f} | {kib:.0f} | {kib - base_kib:.0f} |")
    print()


def syscalls_from_input(build, argv, input_path, work):
    """The calls of one run from the first that names the input to exit_group,
    and the count of calls before it."""
    trace = os.path.join(work, "trace.txt")
    subprocess.run(["strace", "-o", trace] + argv, stdout=subprocess.DEVNULL, check=False)
    lines = [l for l in open(trace).read().splitlines() if re.match(r"\w+\(", l)]
    os.remove(trace)
    # Before the input is opened is the start of the process
    # (loader, libraries, locale, streams). The input's directory is held
    # open first and the input opened through it: counting starts there.
    directory = '"' + os.path.dirname(input_path) + '/"'
    first = next(i for i, line in enumerate(lines)
                 if line.startswith("openat(") and (input_path in line or directory in line))
    return lines[first:], first


def syscall_table(build):
    bkbin = os.path.join(build, "bkbin")
    work = tempfile.mkdtemp()
    data = os.path.join(work, "prog")
    with open(data, "wb") as f:
        f.write(os.urandom(4096))
    image = os.path.join(work, "game.bin")
    cases = [
        ("convert to a new output", [bkbin, "convert", "-a", "1000", data], data),
        ("convert over a confirmed output (-f)", [bkbin, "convert", "-f", "-a", "1000", data], data),
        ("set-address in place", [bkbin, "set-address", "-a", "2000", image], image),
    ]
    print("### System calls of one `bkbin` run on a 4-KiB file (strace)\n")
    print("Counted from the `openat` of the input's directory (or of the input) to `exit_group`, both included.\n")
    print("| Run | Calls before the input is opened | From opening the input to exit |")
    print("|---|---:|---:|")
    listings = []
    for name, argv, input_path in cases:
        if input_path == image:
            shutil.copy(data + ".bin", image)
        calls, startup = syscalls_from_input(build, argv, input_path, work)
        print(f"| {name} | {startup} | {len(calls)} |")
        listings.append((name, calls))
    for name, calls in listings:
        print(f"\n{name}:\n")
        print("```")
        for line in calls:
            print(line.replace(work, "DIR")[:110])
        print("```")
    print()
    shutil.rmtree(work)


def interleaved_medians(cases, runs, before_each=None):
    """Median wall ms of each case, the cases run in turn so that noise hits all alike."""
    times = {name: [] for name, _ in cases}
    for _ in range(runs):
        for name, argv in cases:
            if before_each:
                before_each(name)
            times[name].append(run_once(argv))
    return {name: statistics.median(t) for name, t in times.items()}


def big_directory_table(build, runs):
    bkbin = os.path.join(build, "bkbin")
    base = tempfile.mkdtemp()
    empty, crowded = os.path.join(base, "empty"), os.path.join(base, "crowded")
    for place in (empty, crowded):
        os.mkdir(place)
        with open(os.path.join(place, "prog"), "wb") as f:
            f.write(os.urandom(4096))
    for i in range(19999):
        open(os.path.join(crowded, f"entry{i:05}.dat"), "wb").close()
    cases = [(label, [bkbin, "convert", "-a", "1000", os.path.join(place, "prog")])
             for label, place in (("empty directory", empty), ("20,000 entries", crowded))]

    def remove_output(label):
        place = empty if label == "empty directory" else crowded
        try:
            os.remove(os.path.join(place, "prog.bin"))
        except FileNotFoundError:
            pass

    medians = interleaved_medians(cases, runs, remove_output)
    print(f"### One conversion in a directory of 20,000 entries ({runs} runs each, interleaved, median)\n")
    print("| Directory | Median ms | Ratio to the empty one |")
    print("|---|---:|---:|")
    for label, ms in medians.items():
        print(f"| {label} | {ms:.2f} | {ms / medians['empty directory']:.2f} |")
    print()
    shutil.rmtree(base)


PY_BATCH = (
    "import os, struct, sys\n"
    "for name in sys.argv[1:]:\n"
    "    with open(name, 'rb') as f:\n"
    "        data = f.read()\n"
    "    out = os.open(name + '.bin', os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o666)\n"
    "    os.write(out, struct.pack('<HH', 0o1000, len(data)) + data)\n"
    "    os.fsync(out)\n"
    "    os.close(out)\n"
)


def batch_table(build, runs, count=1000):
    bkbin = os.path.join(build, "bkbin")
    work = tempfile.mkdtemp()
    names = [os.path.join(work, f"p{i:04}") for i in range(count)]
    for name in names:
        with open(name, "wb") as f:
            f.write(os.urandom(4096))
    script = os.path.join(work, "batch.py")
    with open(script, "w") as f:
        f.write(PY_BATCH)
    cases = [("bkbin convert -a 1000, one call", [bkbin, "convert", "-a", "1000"] + names),
             ("python3, one fsync per output", [sys.executable, script] + names)]

    def remove_outputs(_):
        for name in names:
            try:
                os.remove(name + ".bin")
            except FileNotFoundError:
                pass

    medians = interleaved_medians(cases, runs, remove_outputs)
    fs = subprocess.run(["stat", "-f", "-c", "%T", work], capture_output=True, text=True).stdout.strip()
    print(f"### {count:,} files of 4 KiB in one run, {work.rsplit('/', 1)[0]} ({fs}) "
          f"({runs} runs each, interleaved, median)\n")
    print("| Command | Median ms | ms per file | Ratio to the script |")
    print("|---|---:|---:|---:|")
    script_ms = medians[cases[1][0]]
    for label, ms in medians.items():
        print(f"| {label} | {ms:.0f} | {ms / count:.2f} | {ms / script_ms:.2f} |")
    print()
    shutil.rmtree(work)


def main():
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    conversion_table(build, runs)
    big_directory_table(build, runs)
    batch_table(build, max(3, runs // 4))
    if os.environ.get("DISPLAY"):
        first_paint_table(build, max(5, runs // 2))
    syscall_table(build)


if __name__ == "__main__":
    main()
