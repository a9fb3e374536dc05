#!/usr/bin/env bash
# Starts the window program on a plain file under a virtual X display of its
# own, types a load address into its address dialog with xdotool (key events
# from the X server, Delete carrying the character 0x7f as X11 sends it) and
# checks that the BK-BIN file written carries that address.
# Usage: address_entry_end_to_end.sh PROGRAM
set -euo pipefail
program=$1

for tool in xvfb-run xauth xdotool Xvfb; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed (scripts/packages/test.txt lists it)"
        exit 77
    fi
done

source "$(dirname "$0")/../support/own_display.sh" "$@"

printf 'BK0010' >"$work/prog"
"$program" "$work/prog" &
background_pids+=($!)

# The address dialog is the window captioned exactly "Tresmolvadin" (the main
# window's caption carries the version too).
dialog=$(timeout 20 xdotool search --sync --limit 1 --onlyvisible --name '^Tresmolvadin$') || {
    echo "the address dialog did not appear"
    exit 1
}
xdotool windowfocus --sync "$dialog"
sleep 0.3
# The default "1000" is selected, so the first digit replaces it. The filter
# drops the 9 and the x: "27x953" arrives as "2753". Delete at the start
# leaves "753"; keypad Delete after the 7 leaves "73". Backspace at the end
# leaves "7"; two more digits make 761.
xdotool type --delay 60 '27x953'
xdotool key --delay 60 Home Delete Right KP_Delete End BackSpace 6 1
xdotool key Return

for _ in $(seq 100); do
    [[ -s "$work/prog.bin" ]] && break
    sleep 0.1
done
[[ -s "$work/prog.bin" ]] || {
    echo "prog.bin was not written"
    exit 1
}

# 761 octal is 0x01f1; the length is 6; then the data.
expected=$(printf '\xf1\x01\x06\x00BK0010' | od -An -tx1)
actual=$(od -An -tx1 "$work/prog.bin")
if [[ "$actual" != "$expected" ]]; then
    echo "prog.bin holds$actual, expected$expected"
    exit 1
fi
echo "prog.bin carries the typed address 761"
