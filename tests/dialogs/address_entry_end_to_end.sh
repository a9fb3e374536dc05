#!/usr/bin/env bash
# Starts the window program on a plain file under a virtual X display of its
# own, types a load address into its address dialog with xdotool and checks
# that the BK-BIN file written carries that address.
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
QT_QPA_PLATFORM=xcb "$program" "$work/prog" &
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
# drops the 9 (2009 arrives as 200); a backspace and two zeros make 2000.
xdotool type --delay 60 '2009'
xdotool key --delay 60 BackSpace 0 0
xdotool key Return

for _ in $(seq 100); do
    [[ -s "$work/prog.bin" ]] && break
    sleep 0.1
done
[[ -s "$work/prog.bin" ]] || {
    echo "prog.bin was not written"
    exit 1
}

# 2000 octal is 0x0400; the length is 6; then the data.
expected=$(printf '\x00\x04\x06\x00BK0010' | od -An -tx1)
actual=$(od -An -tx1 "$work/prog.bin")
if [[ "$actual" != "$expected" ]]; then
    echo "prog.bin holds$actual, expected$expected"
    exit 1
fi
echo "prog.bin carries the typed address 2000"
