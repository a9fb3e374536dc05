#!/usr/bin/env bash
# Takes the disk window's screenshots for the README and the AppStream
# metadata from the real program on a virtual X display of its own: an
# image's top directory in English, and a directory with Cyrillic names on a
# Russian desktop. The image is given, not kept here (any MK-DOS disk; the
# README's pictures show a sample disk of BK programs).
# Usage: docs/screenshots/take-disk-screenshots.sh IMAGE [DIRECTORY-KEYS] [PROGRAM]
#   DIRECTORY-KEYS: the first letters of the directory to open for the second
#   picture (default BLOKNOT); PROGRAM defaults to build/tresmolvadin-disk.
# Needs xvfb, xauth, xdotool, evilwm (its focus follows the pointer, so the
# typed keys reach the window) and ImageMagick's import.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
image="$(realpath "$1")"
keys="${2:-BLOKNOT}"
program="$(realpath "${3:-$here/../../build/tresmolvadin-disk}")"

source "$here/../../tests/support/own_display.sh" "$@"
export XDG_CONFIG_HOME="$work/config"
evilwm -bw 0 >/dev/null 2>&1 &
background_pids+=($!)

shoot() {
    local out=$1
    local window
    window=$(timeout 20 xdotool search --sync --limit 1 --onlyvisible --name ' — Tresmolvadin')
    xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 760 480
    sleep 1
    printf '%s\n' "$window"
}

LANG=C.UTF-8 "$program" "$image" &
pid=$!
window=$(shoot disk-window.png)
import -window root -crop 760x480+0+0 +repage "$here/disk-window.png"
echo "wrote disk-window.png"
kill "$pid"; wait "$pid" 2>/dev/null || true

LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 LANGUAGE=ru "$program" "$image" &
pid=$!
background_pids+=("$pid")
window=$(shoot disk-window-cyrillic.png)
xdotool mousemove 500 300 # the focus follows the pointer onto the table
sleep 0.3
xdotool type --delay 80 "$keys"
xdotool key Return
xdotool mousemove 1000 760
sleep 1
import -window root -crop 760x480+0+0 +repage "$here/disk-window-cyrillic.png"
echo "wrote disk-window-cyrillic.png"
