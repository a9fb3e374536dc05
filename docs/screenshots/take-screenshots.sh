#!/usr/bin/env bash
# Takes the README's screenshots from the real program on a virtual X display
# of its own: the overwrite question, the address dialog, the main window
# after a conversion, and the About window.
# Usage: docs/screenshots/take-screenshots.sh [PROGRAM]   (default build/tresmolvadin)
# Needs xvfb, xauth, xdotool and ImageMagick's import.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$(realpath "${1:-$here/../../build/tresmolvadin}")"

source "$here/../../tests/support/own_display.sh" "$program"

# Grabs the screen area of the given windows' bounding box, with a margin.
grab() {
    local out=$1
    shift
    local x0=100000 y0=100000 x1=0 y1=0
    for window in "$@"; do
        eval "$(xdotool getwindowgeometry --shell "$window")"
        ((X < x0)) && x0=$X
        ((Y < y0)) && y0=$Y
        ((X + WIDTH > x1)) && x1=$((X + WIDTH))
        ((Y + HEIGHT > y1)) && y1=$((Y + HEIGHT))
    done
    local margin=6
    import -window root -crop "$((x1 - x0 + 2 * margin))x$((y1 - y0 + 2 * margin))+$((x0 - margin))+$((y0 - margin))" \
        +repage "$here/$out"
    echo "wrote $out"
}

dialog() {
    timeout 20 xdotool search --sync --limit 1 --onlyvisible --name '^Tresmolvadin$'
}

# A plain program file whose BK-BIN output exists already, given twice.
printf 'BK0010' >"$work/demo"
printf '\x00\x02\x02\x00ab' >"$work/demo.bin"

"$program" "$work/demo" "$work/demo" &
background_pids+=($!)
main=$(timeout 20 xdotool search --sync --limit 1 --onlyvisible --name '^Tresmolvadin v')

# The first question is refused with a click on "Нет", which keeps the focus;
# the question for the second file reopens with the focus on "Нет", marked.
question=$(dialog)
sleep 0.5
xdotool mousemove --window "$question" 162 44 click 1 mousemove 1000 760
sleep 1.2
question=$(dialog)
sleep 0.5
grab overwrite-question.png "$main"
xdotool mousemove --window "$question" 74 44 click 1 mousemove 1000 760 # "Да"

sleep 0.3
address=$(dialog)
sleep 0.5
grab address-dialog.png "$main"
xdotool windowfocus --sync "$address" type --delay 60 '2000'
xdotool key Return

sleep 1
grab main-window.png "$main"

xdotool mousemove --window "$main" 130 60 click 1 # "О программе"
about=$(timeout 20 xdotool search --sync --limit 1 --onlyvisible --name '^О программе')
sleep 0.5
grab about-window.png "$main" "$about"
