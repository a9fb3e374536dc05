#!/usr/bin/env bash
# Whole-process figures of the tape commands on a 32,768-byte program:
# wall time of bkbin wav and bkbin unwav, unwav's multiple of real time, and
# its peak memory against the size of the WAV file it reads.
# Usage: bench/measure_tape.sh BUILD_DIR [RUNS]
set -euo pipefail
bkbin="$(realpath "$1")/bkbin"
runs="${2:-5}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
head -c 32768 /dev/urandom >"$dir/game.img"
"$bkbin" convert -a 1000 "$dir/game.img" >/dev/null

best() { sort -n | head -1; }
wav_s=$(for _ in $(seq "$runs"); do /usr/bin/time -f %e "$bkbin" wav -q -f "$dir/game.bin" 2>&1 >/dev/null; done | best)
read -r unwav_s rss_kb < <(for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" "$bkbin" unwav -q -f "$dir/game.wav" 2>&1 >/dev/null; done | sort -n | head -1)
wav_bytes=$(stat -c %s "$dir/game.wav")
sound_s=$(python3 -c "print(($wav_bytes - 44) / 2 / 44100)")
python3 - "$wav_s" "$unwav_s" "$rss_kb" "$wav_bytes" "$sound_s" "$runs" <<'PY'
import sys
wav_s, unwav_s, rss_kb, wav_bytes, sound_s, runs = sys.argv[1:]
wav_s, unwav_s, rss, wav_bytes, sound_s = float(wav_s), float(unwav_s), int(rss_kb) * 1024, int(wav_bytes), float(sound_s)
print(f"| What (best of {runs}) | Figure |")
print("|---|---|")
print(f"| sound of a 32,768-byte program at 44,100 Hz | {sound_s:.1f} s, WAV file {wav_bytes / 1e6:.1f} MB |")
print(f"| `bkbin wav` wall time | {wav_s:.2f} s |")
print(f"| `bkbin unwav` wall time | {unwav_s:.2f} s ({sound_s / max(unwav_s, 0.01):.0f}x real time) |")
print(f"| `bkbin unwav` peak memory (max RSS) | {rss / 1e6:.1f} MB ({rss / wav_bytes:.2f}x the WAV file) |")
PY
