#!/usr/bin/env bash
# Whole-process figures of the disk commands on the two sample disks, side by
# side with mtools in the same run, interleaved: extracting every file of the
# ANDOS disk against mcopy -s of the same files followed by sync -f, listing
# against mdir -/, and bkbin's peak memory against the image's size. Then
# writing: bkbin disk add against mcopy of the same files followed by sync -f,
# each on a fresh copy of the same image: 50 small files onto a blank ANDOS
# disk (the sample has room for 12 more root entries and 5 clusters only, and
# every ANDOS entry lives in the root), 5 onto the sample, and one onto it.
# Usage: bench/measure_disk.sh BUILD_DIR [RUNS [SAMPLES_DIR]]
set -euo pipefail
bkbin="$(realpath "$1")/bkbin"
runs="${2:-11}"
samples="$(realpath "${3:-$(dirname "$0")/../../shared/disk-samples}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$bkbin" "$runs" "$samples" "$work" <<'PY'
import os, shutil, statistics, subprocess, sys, time

bkbin, runs, samples, work = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
andos, mkdos = os.path.join(samples, "ANDOS330.IMG"), os.path.join(samples, "MKDOS315.IMG")

def wall(command, shell=False):
    start = time.perf_counter()
    subprocess.run(command, shell=shell, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start

def fresh_image(source, target):
    # The copy is flushed before the timed run, as an image that has been
    # lying on the disk would be: otherwise `sync -f` would be timed writing
    # the copy itself, and bkbin dropping the unwritten copy it replaces.
    shutil.copyfile(source, target)
    with open(target, "rb+") as image:
        os.fsync(image.fileno())

def fresh(name):
    path = os.path.join(work, name)
    shutil.rmtree(path, ignore_errors=True)
    os.mkdir(path)
    return path

times = {"extract": [], "mcopy": [], "list": [], "mdir": []}
for _ in range(runs):  # interleaved, so that a busy moment weighs on both sides
    out = fresh("bkbin")
    times["extract"].append(wall([bkbin, "disk", "extract", "-q", "--raw", "-C", out, andos]))
    out = fresh("mcopy")
    times["mcopy"].append(wall(f"mcopy -s -n -i '{andos}' '::*' '{out}/' && sync -f '{out}'", shell=True))
    times["list"].append(wall([bkbin, "disk", "list", andos]))
    times["mdir"].append(wall(["mdir", "-/", "-i", andos, "::"]))
median = {key: statistics.median(values) for key, values in times.items()}

# Writing: the same files, each side on its own fresh copy of the same image.
smalls = []
for i in range(50):
    path = os.path.join(work, f"F{i:02d}.DAT")
    with open(path, "wb") as file:
        file.write(bytes((i * 7 + j) % 256 for j in range(200 + 37 * i)))
    smalls.append(path)
blank = os.path.join(work, "blank.img")
subprocess.run([bkbin, "disk", "create", "-f", "-q", "--system", "andos", "--label", "BENCH", blank], check=True)
cases = [("50 small files onto a blank ANDOS disk", blank, smalls),
         ("5 small files onto ANDOS330.IMG", andos, smalls[:5]),
         ("1 file onto ANDOS330.IMG", andos, smalls[:1])]
write_times = {what: {"bkbin": [], "mcopy": []} for what, _, _ in cases}
for _ in range(runs):
    for what, source, files in cases:
        target = os.path.join(work, "target.img")
        quoted = " ".join(f"'{f}'" for f in files)
        fresh_image(source, target)
        # The sample's one lost cluster draws a warning on standard error.
        write_times[what]["bkbin"].append(wall(f"'{bkbin}' disk add -q '{target}' {quoted} 2>/dev/null", shell=True))
        fresh_image(source, target)
        write_times[what]["mcopy"].append(wall(f"MTOOLS_SKIP_CHECK=1 mcopy -i '{target}' {quoted} :: && sync -f '{target}'", shell=True))

def peak_kb(*command):
    result = subprocess.run(["/usr/bin/time", "-f", "%M", *command], check=True, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    return int(result.stderr.split()[-1])

out = fresh("memory")
version = peak_kb(bkbin, "--version")
memory = [("list ANDOS330.IMG", peak_kb(bkbin, "disk", "list", andos)),
          ("list MKDOS315.IMG", peak_kb(bkbin, "disk", "list", mkdos)),
          ("extract ANDOS330.IMG", peak_kb(bkbin, "disk", "extract", "-q", "-C", out, andos)),
          ("extract MKDOS315.IMG", peak_kb(bkbin, "disk", "extract", "-q", "-C", out, mkdos))]
image = os.path.getsize(andos)

print(f"| What (median of {runs}, interleaved) | bkbin | mtools | bkbin / mtools |")
print("|---|---|---|---|")
print(f"| every file of ANDOS330.IMG (88) written and made durable | {median['extract'] * 1e3:.1f} ms "
      f"| {median['mcopy'] * 1e3:.1f} ms (`mcopy -s`, `sync -f`) | {median['extract'] / median['mcopy']:.2f}x |")
print(f"| list the whole of ANDOS330.IMG | {median['list'] * 1e3:.1f} ms | {median['mdir'] * 1e3:.1f} ms (`mdir -/`) "
      f"| {median['list'] / median['mdir']:.2f}x |")
print()
print(f"| Peak memory (max RSS); image {image:,} bytes | max RSS | above `bkbin --version` ({version / 1e3:.1f} MB) |")
print("|---|---|---|")
for what, kb in memory:
    above = (kb - version) * 1024
    print(f"| {what} | {kb / 1e3:.1f} MB | {above / 1e6:.2f} MB ({above / image:.2f}x the image) |")

print()
print(f"| Writing (median of {runs}, interleaved, fresh copies) | bkbin disk add | mcopy, sync -f | bkbin / mtools |")
print("|---|---|---|---|")
for what, _, _ in cases:
    ours, theirs = statistics.median(write_times[what]["bkbin"]), statistics.median(write_times[what]["mcopy"])
    print(f"| {what} | {ours * 1e3:.1f} ms | {theirs * 1e3:.1f} ms | {ours / theirs:.2f}x |")
PY
