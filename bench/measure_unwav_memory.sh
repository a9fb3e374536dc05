#!/usr/bin/env bash
# Peak memory and wall time of bkbin unwav on long recordings, for one or
# more bkbin programs side by side (e.g. a build before and after a change):
#   - 30 minutes of white noise, 16-bit, 44,100 Hz (159 MB);
#   - SIZE_MB of white noise, 8-bit, 8,000 Hz (default 1,000 MB: 35 hours);
#   - a program recorded at 22,050 Hz, as 8-bit samples with noise 30 dB
#     below the signal: the kind of a digitised cassette.
# The files are made in a temporary folder under TMPDIR and removed again.
# The short cassette-like recording is read five times and the quickest run
# counts; the noise once each.
# Usage: bench/measure_unwav_memory.sh [SIZE_MB] BKBIN...
set -euo pipefail
size_mb="$1"
shift
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# wav_header RATE BITS DATA_BYTES: a mono PCM header.
wav_header() {
    python3 - "$@" <<'PY'
import struct, sys
rate, bits, size = map(int, sys.argv[1:])
block = bits // 8
sys.stdout.buffer.write(b"RIFF" + struct.pack("<I", 36 + size) + b"WAVEfmt " +
                        struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * block, block, bits) +
                        b"data" + struct.pack("<I", size))
PY
}

noise16="$dir/noise-30min-16bit-44100.wav"
{ wav_header 44100 16 $((30 * 60 * 44100 * 2)); head -c $((30 * 60 * 44100 * 2)) /dev/urandom; } >"$noise16"
noise8="$dir/noise-${size_mb}MB-8bit-8000.wav"
{ wav_header 8000 8 $((size_mb * 1000000)); head -c $((size_mb * 1000000)) /dev/urandom; } >"$noise8"

# The cassette-like recording: 20,000 bytes, about 133 s of sound.
bkbin="$1"
head -c 20000 /dev/urandom >"$dir/game.img"
"$bkbin" convert -q -a 1000 "$dir/game.img"
"$bkbin" wav -q -r 22050 "$dir/game.bin"
python3 - "$dir/game.wav" "$dir/cassette-8bit-22050.wav" <<'PY'
import random, struct, sys
data = open(sys.argv[1], "rb").read()[44:]
samples = struct.unpack("<%dh" % (len(data) // 2), data)
random.seed(5)
noise = 0.9 * 32767 / 10 ** (30 / 20)  # 30 dB below the signal
out = bytes(max(0, min(255, round(128 + (s + random.gauss(0, noise)) / 256))) for s in samples)
header = (b"RIFF" + struct.pack("<I", 36 + len(out)) + b"WAVEfmt " +
          struct.pack("<IHHIIHH", 16, 1, 1, 22050, 22050, 1, 8) + b"data" + struct.pack("<I", len(out)))
open(sys.argv[2], "wb").write(header + out)
PY
rm "$dir/game.bin" "$dir/game.wav"

seconds_of() { python3 -c "import sys; print(int(sys.argv[1]) / int(sys.argv[2]))" "$1" "$2"; }
printf '| Program | Recording | Sound | Peak memory (max RSS) | Wall time | Real time |\n|---|---|---|---|---|---|\n'
for program in "$@"; do
    for file in "$noise16" "$noise8" "$dir/cassette-8bit-22050.wav"; do
        case "$file" in
        *16bit-44100*) sound=$(seconds_of $(( $(stat -c %s "$file") - 44 )) 88200) ;;
        *8bit-8000*) sound=$(seconds_of $(( $(stat -c %s "$file") - 44 )) 8000) ;;
        *) sound=$(seconds_of $(( $(stat -c %s "$file") - 44 )) 22050) ;;
        esac
        runs=1
        [[ "$file" == *cassette* ]] && runs=5
        read -r wall rss_kb status < <(for _ in $(seq "$runs"); do
            /usr/bin/time -f "%e %M %x" "$program" unwav -q -f "$file" 2>&1 >/dev/null | tail -1
        done | sort -n | head -1)
        rm -f "$dir"/*.bin
        python3 - "$program" "$(basename "$file")" "$sound" "$rss_kb" "$wall" "$status" <<'PY'
import sys
program, name, sound, rss_kb, wall, status = sys.argv[1:]
sound, wall = float(sound), float(wall)
note = "" if status in ("0", "1") else f" (exit {status})"
print(f"| {program} | {name} | {sound:,.0f} s | {int(rss_kb) / 1000:,.1f} MB{note} | {wall:.2f} s | {sound / max(wall, 0.01):,.0f}x |")
PY
    done
done
