# Sourced by the scripts that drive the real window program on an X display,
# as their first step: `source .../own_display.sh "$@"`.
# Re-runs the calling script inside a virtual X display of its own, whatever
# DISPLAY or QT_QPA_PLATFORM the caller has, and gives it a work folder ($work) and a list of
# background processes ($background_pids) that are ended, and the folder
# removed, when the script exits; and wait_for_window.

if [[ -z "${TRESMOLVADIN_OWN_DISPLAY:-}" ]]; then
    export TRESMOLVADIN_OWN_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
unset TRESMOLVADIN_OWN_DISPLAY # a program started from here may need a display of its own
# Programs started from here use this X display, whatever platform the caller chose.
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

work=$(mktemp -d)
background_pids=()
end_background_processes() {
    local pid
    for pid in "${background_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap end_background_processes EXIT

# Prints the id of the window whose name matches, once it is there; fails
# when the process that should show it has ended or 15 s have passed.
wait_for_window() {
    local found
    for _ in $(seq 150); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [[ -n "$found" ]] && { echo "$found"; return 0; }
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
