#!/usr/bin/env bash
# A real drag and drop onto the disk window, on a virtual X display with a
# window manager: the drag source starts an XDND drag of a BK-BIN file and a
# plain file, xdotool carries the pointer onto the window's table and
# releases it; the plain file's address question is answered with typed keys.
# The image is then read with `bkbin disk list --json-lines`.
# Usage: drop_onto_disk_window.sh TRESMOLVADIN-DISK DRAG_SOURCE WRITE_BLANK_DISK BKBIN
set -euo pipefail

program=$(realpath "$1")
source_program=$(realpath "$2")
blank_disk=$(realpath "$3")
bkbin=$(realpath "$4")
source "$(dirname "$0")/../support/own_display.sh" "$@"
fail() {
    echo "FAIL: $*" >&2
    [[ -f "$work/program.log" ]] && cat "$work/program.log" >&2
    [[ -f "$work/source.log" ]] && cat "$work/source.log" >&2
    ls -la "$work" >&2
    exit 1
}

evilwm > "$work/wm.log" 2>&1 &
background_pids+=($!)
export XDG_CONFIG_HOME="$work/config"

"$blank_disk" "$work/disk.img" || fail "no blank image"
# LANDER.bin: BK-BIN at 0100000 with 3 bytes; МУЗЫКА: a plain file of 5 bytes.
printf '\x00\x80\x03\x00\x01\x02\x03' > "$work/LANDER.bin"
printf 'NOTES' > "$work/МУЗЫКА"

"$program" "$work/disk.img" > "$work/program.log" 2>&1 &
background_pids+=($!)
window=$(wait_for_window '^disk\.img — ' "${background_pids[1]}") || fail "the disk window never showed"
xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 700 500 || true

"$source_program" "$work/LANDER.bin" "$work/МУЗЫКА" > "$work/source.log" 2>&1 &
source_pid=$!
background_pids+=($source_pid)
source_window=$(wait_for_window '^Drag source$' "$source_pid") || fail "the drag source never showed"
xdotool windowmove --sync "$source_window" 780 600 || true
sleep 0.5 # both windows painted

# Press on the source, move past the drag distance, carry over to the table, release.
xdotool mousemove 880 660 mousedown 1
for step in $(seq 1 20); do
    xdotool mousemove $((880 - step * 20)) $((660 - step * 20))
    sleep 0.03
done
sleep 0.2
xdotool mousemove 500 250
sleep 0.3
xdotool mouseup 1

# The plain file's address question: typed keys, then Enter.
dialog=$(wait_for_window "^(Load Address|Адрес загрузки)$" "${background_pids[1]}") || fail "no address question came"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $((X + 20)) $((Y + 20)) # the window manager's focus follows the pointer
for _ in $(seq 30); do
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$dialog" ]] && break
    sleep 0.1
done
[[ $(xdotool getwindowfocus 2>/dev/null) == "$dialog" ]] || fail "the address question never got the focus"
sleep 0.2
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 50 "1234"
xdotool key Return

wait "$source_pid" || fail "the drop was not accepted"
for _ in $(seq 100); do
    "$bkbin" disk list --json-lines "$work/disk.img" > "$work/list.json" 2>&1 || true
    grep -q '"path": "МУЗЫКА"' "$work/list.json" && break
    sleep 0.1
done
cat "$work/list.json"
grep -qx '{"image": "[^"]*", "path": "LANDER", "type": "file", "size": 3, "address": 32768, "address_octal": "100000", .*' "$work/list.json" ||
    fail "LANDER is not on the disk at 100000 with its 3 bytes"
grep -qx '{"image": "[^"]*", "path": "МУЗЫКА", "type": "file", "size": 5, "address": 668, "address_octal": "1234", .*' "$work/list.json" ||
    fail "МУЗЫКА is not on the disk at the typed address 1234"
[[ $(wc -l < "$work/list.json") -eq 2 ]] || fail "the disk holds more than the two files"
"$bkbin" disk check "$work/disk.img" || fail "the check finds problems"
kill -0 "${background_pids[1]}" 2>/dev/null || fail "the program ended by itself"
echo "drop onto the disk window passed"
