#!/usr/bin/env bash
# tresmolvadin --help and --version print to standard output and exit 0
# without opening a window: they run with no display at all.
# Usage: help_and_version.sh PATH-TO-tresmolvadin
set -euo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
no_display() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" "$@"; }

version=$(no_display --version) || fail "--version exited with $?"
expected="tresmolvadin (Tresmolvadin) 0.0.0.2
Product version v.0.002b
Copyright (C) 2026 the Tresmolvadin developers.
License MIT: <https://opensource.org/licenses/MIT>.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law."
[[ "$version" == "$expected" ]] || fail "--version printed: $version"

help=$(no_display --help) || fail "--help exited with $?"
[[ "$help" == "Usage: tresmolvadin [FILE]..."* ]] || fail "--help printed: $help"

# Standard output that cannot be written is an error, not a silent success.
if [[ -w /dev/full ]] && no_display --version > /dev/full 2>/dev/null; then
    fail "--version into a full disk exited with 0"
fi
echo "help and version passed"
