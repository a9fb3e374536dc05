#!/usr/bin/env bash
# Runs the real window program on a virtual X display with two BK-BIN files on
# its command line, and checks the plain files it writes and its window.
# Usage: end_to_end.sh PATH-TO-tresmolvadin
set -euo pipefail

program=$(realpath "$1")
source "$(dirname "$0")/../support/own_display.sh" "$@"
fail() { echo "FAIL: $*" >&2; exit 1; }

# demo.bin: load address 01000 (0x0200), 5 data bytes; "two words.bin": 0x1000, 3 bytes.
printf '\x00\x02\x05\x00HELLO' > "$work/demo.bin"
printf '\x00\x10\x03\x00\x01\x02\xff' > "$work/two words.bin"

cd "$work"
"$program" "$work/demo.bin" "$work/two words.bin" > "$work/program.log" 2>&1 &
pid=$!
background_pids+=("$pid")

# The files are handled one per 600 ms tick; outputs appear whole (renamed into place).
for _ in $(seq 100); do
    [[ -e "$work/demo" && -e "$work/two words" ]] && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/program.log" >&2; fail "the program ended by itself"; }
    sleep 0.1
done
[[ -e "$work/demo" ]] || fail "no output demo"
[[ -e "$work/two words" ]] || fail "no output 'two words'"

printf 'HELLO' | cmp - "$work/demo" || fail "demo holds the wrong bytes"
printf '\x01\x02\xff' | cmp - "$work/two words" || fail "'two words' holds the wrong bytes"
# The inputs are left as they were.
printf '\x00\x02\x05\x00HELLO' | cmp - "$work/demo.bin" || fail "demo.bin was changed"

# The window is up, with its caption, and the program still runs.
xdotool search --sync --name '^Tresmolvadin v\.0\.002b$' > /dev/null || fail "no window captioned 'Tresmolvadin v.0.002b'"
kill -0 "$pid" 2>/dev/null || fail "the program ended by itself"
echo "end-to-end run passed"
