#!/usr/bin/env bash
# Builds the Debian package from the build directory (build/, or
# $TRESMOLVADIN_BUILD_DIR), unpacks it into a temporary root and checks its
# files, its dependencies and desktop entry, and that both programs start.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-packages package
build="$(realpath "${TRESMOLVADIN_BUILD_DIR:-build}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "package check failed: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb="$(echo "$work"/out/tresmolvadin_*.deb)"
root="$work/root"
dpkg-deb -x "$deb" "$root"

for file in usr/bin/tresmolvadin usr/bin/bkbin usr/share/applications/tresmolvadin.desktop \
            usr/share/icons/hicolor/48x48/apps/tresmolvadin.png usr/share/doc/tresmolvadin/README.md; do
    [[ -f "$root/$file" ]] || fail "$file is missing"
done
entry="$root/usr/share/applications/tresmolvadin.desktop"
desktop-file-validate "$entry" || fail "desktop entry does not validate"
grep -qx 'Exec=tresmolvadin %F' "$entry" || fail "desktop entry does not pass dropped files on"
grep -qx 'Icon=tresmolvadin' "$entry" || fail "desktop entry names another icon"

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
[[ "$(dpkg-deb -f "$deb" Version)" == "$version" ]] || fail "package version is not $version"
depends="$(dpkg-deb -f "$deb" Depends)"
[[ "$depends" == *libqt6widgets6* && "$depends" == *libstdc++6* ]] || fail "dependencies incomplete: $depends"
# apt resolves the dependencies (a simulation: nothing is installed).
apt-get -s install "$deb" >/dev/null || fail "apt-get cannot install the package"

# Both programs run from the unpacked root: bkbin converts a file, the window
# program is still up after a few seconds (it would have died at once if a
# library or plugin were missing).
printf 'BK' >"$work/prog.txt"
"$root/usr/bin/bkbin" convert -a 2000 "$work/prog.txt" >/dev/null || fail "packaged bkbin does not convert"
[[ "$(od -An -tx1 "$work/prog.bin" | tr -d ' \n')" == "00040200424b" ]] || fail "packaged bkbin wrote a wrong file"
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/tresmolvadin" >/dev/null 2>&1 || status=$?
[[ $status -eq 124 ]] || fail "packaged tresmolvadin ended with status $status instead of running"
echo "package $(basename "$deb") checked"
