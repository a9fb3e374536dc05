#!/usr/bin/env bash
# A real drag and drop on a virtual X display: the drag source starts a drag
# of two BK-BIN files, xdotool carries the pointer onto the running window
# program and releases it. Both files must be converted, in drop order, 600 ms
# apart, and the progress bar must count down from full through half to empty.
# Usage: drag_and_drop.sh TRESMOLVADIN DRAG_SOURCE GREEN_WATCH
set -euo pipefail

program=$(realpath "$1")
source_program=$(realpath "$2")
watch_program=$(realpath "$3")
source "$(dirname "$0")/../support/own_display.sh" "$@"
fail() {
    echo "FAIL: $*" >&2
    [[ -f "$work/program.log" ]] && cat "$work/program.log" >&2
    ls -la "$work" >&2
    [[ -f "$work/source.log" ]] && cat "$work/source.log" >&2
    exit 1
}

# Dropped in this order, which is not the order of their names. The second
# name holds the byte ff, which is not UTF-8; beside it lies its look-alike
# with a replacement character (U+FFFD, UTF-8 ef bf bd), which must stay untouched.
alpha=$'alpha\xff'
lookalike=$'alpha\xef\xbf\xbd'
printf '\x00\x02\x05\x00HELLO' > "$work/zeta.bin"
printf '\x00\x10\x03\x00\x01\x02\xff' > "$work/$alpha.bin"
printf '\x00\x10\x02\x00LA' > "$work/$lookalike.bin"

cd "$work"
"$program" > "$work/program.log" 2>&1 &
background_pids+=($!)
window=$(wait_for_window '^Tresmolvadin v' "${background_pids[0]}") || fail "the window program never showed its window"
xdotool windowmove --sync "$window" 0 0 || true

"$source_program" "$work/zeta.bin" "$work/$alpha.bin" > "$work/source.log" 2>&1 &
source_pid=$!
background_pids+=($source_pid)
wait_for_window '^Drag source$' "$source_pid" > /dev/null || fail "the drag source never showed its window"
sleep 0.5 # both windows painted

"$watch_program" "$window" 7000 > "$work/bar.txt" &
watch_pid=$!
background_pids+=($watch_pid)
sleep 0.4 # a few samples of the idle bar first

# Press on the source, move past the drag distance, carry over to the window, release.
xdotool mousemove 700 560 mousedown 1
for step in $(seq 1 20); do
    xdotool mousemove $((700 - step * 26)) $((560 - step * 19))
    sleep 0.03
done
sleep 0.2
xdotool mousemove 181 177
sleep 0.2
xdotool mouseup 1

wait "$source_pid" || fail "the drop was not accepted ($(cat "$work/source.log"))"

for _ in $(seq 100); do
    [[ -e "$work/zeta" && -e "$work/$alpha" ]] && break
    sleep 0.1
done
[[ -e "$work/zeta" && -e "$work/$alpha" ]] || fail "the dropped files were not both converted"
printf 'HELLO' | cmp - "$work/zeta" || fail "zeta holds the wrong bytes"
printf '\x01\x02\xff' | cmp - "$work/$alpha" || fail "alpha holds the wrong bytes"
printf '\x00\x02\x05\x00HELLO' | cmp - "$work/zeta.bin" || fail "zeta.bin was changed"
printf '\x00\x10\x02\x00LA' | cmp - "$work/$lookalike.bin" || fail "the look-alike was changed"
[[ ! -e "$work/$lookalike" ]] || fail "the look-alike was converted"

# Drop order, paced by the timer: zeta first, alpha at least half a second later.
zeta_time=$(stat -c %.3Y "$work/zeta")
alpha_time=$(stat -c %.3Y "$work/$alpha")
awk -v z="$zeta_time" -v a="$alpha_time" 'BEGIN { exit !(a - z >= 0.5) }' ||
    fail "not converted in drop order 600 ms apart (zeta $zeta_time, alpha $alpha_time)"

wait "$watch_pid" || fail "the bar watcher failed"
# The bar: idle before, full at the drop, about half after the first file,
# empty after the second, and never growing again on the way down.
awk '
    NR <= 3 { if (NR == 1 || $2 < idle) idle = $2; next }
    { green = $2 - idle; samples[++n] = green; if (green > full) { full = green; top = n } }
    END {
        if (full < 100) { print "the bar never filled (" full " pixels)"; exit 1 }
        for (i = top + 1; i <= n; ++i) {
            if (samples[i] > samples[i - 1] + 5) { print "the bar grew again on its way down"; exit 1 }
            if (samples[i] > 0.3 * full && samples[i] < 0.7 * full) half = 1
        }
        if (!half) { print "the bar never showed about half"; exit 1 }
        if (samples[n] > 5) { print "the bar did not end empty (" samples[n] " pixels)"; exit 1 }
    }' "$work/bar.txt" || fail "progress bar: $(tr '\n' ' ' < "$work/bar.txt")"

kill -0 "${background_pids[0]}" 2>/dev/null || fail "the program ended by itself"
echo "bar pixels over time (ms count): $(tr "\n" " " < "$work/bar.txt")"
echo "drag and drop end-to-end run passed"
