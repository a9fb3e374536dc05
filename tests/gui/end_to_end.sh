#!/usr/bin/env bash
# Runs the real window program on a virtual X display and checks the files it
# writes and its window. Its arguments include names that Qt would take for its
# own options (-reverse, -title) and a name that is not valid UTF-8, each beside
# a look-alike that must stay untouched.
# Usage: end_to_end.sh PATH-TO-tresmolvadin
set -euo pipefail

program=$(realpath "$1")
source "$(dirname "$0")/../support/own_display.sh" "$@"
fail() {
    echo "FAIL: $*" >&2
    cat "$work/program.log" >&2 || true
    ls -la "$work" >&2
    exit 1
}

# demo.bin: load address 01000 (0x0200), 5 data bytes; "two words.bin": 0x1000, 3 bytes.
printf '\x00\x02\x05\x00HELLO' > "$work/demo.bin"
printf '\x00\x10\x03\x00\x01\x02\xff' > "$work/two words.bin"
# Plain files named like Qt's options; each asks for a load address.
printf 'REV' > "$work/-reverse"
printf 'TITLE' > "$work/-title"
printf '\x00\x04\x01\x00V' > "$work/victimfile.bin"
# A name of the bytes ff fe, and its look-alike: the two replacement characters
# (U+FFFD, UTF-8 ef bf bd) that a decoder would turn it into.
printf '\x00\x06\x02\x00FF' > "$work/"$'\xff\xfe'.bin
lookalike=$'\xef\xbf\xbd\xef\xbf\xbd'
printf '\x00\x08\x02\x00LA' > "$work/$lookalike.bin"

cd "$work"
"$program" demo.bin "two words.bin" -reverse -title victimfile.bin $'\xff\xfe'.bin > "$work/program.log" 2>&1 &
pid=$!
background_pids+=("$pid")

# The window keeps its own caption: no argument became its title.
timeout 20 xdotool search --sync --name '^Tresmolvadin v\.0\.002b$' > /dev/null || fail "no window captioned 'Tresmolvadin v.0.002b'"

# -reverse and -title each ask for a load address: Enter takes the default 1000.
for name in -reverse -title; do
    dialog=$(timeout 20 xdotool search --sync --limit 1 --onlyvisible --name '^Tresmolvadin$') ||
        fail "no address dialog for $name"
    xdotool windowfocus --sync "$dialog" key Return
    for _ in $(seq 50); do
        [[ -e "$work/$name.bin" ]] && break
        sleep 0.1
    done
done

# The files are handled one per 600 ms tick; outputs appear whole (renamed into place).
for _ in $(seq 100); do
    [[ -e "$work/demo" && -e "$work/two words" && -e "$work/victimfile" && -e "$work/"$'\xff\xfe' ]] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended by itself"
    sleep 0.1
done

expect_bytes() { # FILE PRINTF-FORMAT
    [[ -e "$1" ]] || fail "no output $(printf '%q' "$1")"
    printf "$2" | cmp - "$1" || fail "$(printf '%q' "$1") holds the wrong bytes"
}
expect_bytes "$work/demo" 'HELLO'
expect_bytes "$work/two words" '\x01\x02\xff'
expect_bytes "$work/-reverse.bin" '\x00\x02\x03\x00REV'
expect_bytes "$work/-title.bin" '\x00\x02\x05\x00TITLE'
expect_bytes "$work/victimfile" 'V'
expect_bytes "$work/"$'\xff\xfe' 'FF'
# The inputs are left as they were, and the look-alike is not touched.
expect_bytes "$work/demo.bin" '\x00\x02\x05\x00HELLO'
expect_bytes "$work/victimfile.bin" '\x00\x04\x01\x00V'
expect_bytes "$work/$lookalike.bin" '\x00\x08\x02\x00LA'
[[ ! -e "$work/$lookalike" ]] || fail "the look-alike was converted"

# The window is still up with its caption, and the program still runs.
xdotool search --name '^Tresmolvadin v\.0\.002b$' > /dev/null || fail "the window's caption changed"
kill -0 "$pid" 2>/dev/null || fail "the program ended by itself"
echo "end-to-end run passed"
