#!/usr/bin/env bash
# Cross-builds the core, its tests, the Windows-only tests and bkbin for 64-bit
# Windows with mingw-w64, and runs the tests under wine through CTest.
#
# Wine enforces the read-only attribute through Unix permissions, which root
# ignores, so when started as root (as CI is) the build and the tests run as
# an unprivileged user of their own, on a copy of the sources in its home.
set -euo pipefail

wine_user=tresmolvadin-wine

# The part that runs as the unprivileged user: SOURCE and BUILD directories.
build_and_test() {
    local source=$1 build=$2
    export WINEPREFIX="$HOME/.wine-tresmolvadin" WINEARCH=win64 WINEDEBUG=-all
    # Without this a crashing test can be reported as passed.
    export WINEDLLOVERRIDES=winedbg.exe=d
    if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
        wineboot -i >/dev/null 2>&1 </dev/null
        # As on Windows, a name starting with "." does not make a file hidden.
        wine reg add 'HKCU\Software\Wine' /v ShowDotFiles /d Y /f >/dev/null 2>&1 </dev/null
        wineserver -w
    fi
    # One server for the whole run instead of one per test program, with the
    # system's background processes started now: started by the first test,
    # they would inherit its output pipes and CTest would wait on them.
    wineserver -p >/dev/null 2>&1 </dev/null
    wine cmd /c exit >/dev/null 2>&1 </dev/null
    trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

    cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchains/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DTRESMOLVADIN_GUI=OFF >/dev/null
    cmake --build "$build" -j"$(nproc)" --target core_tests disk_tests view_tests windows_tests windows_resource_tests print_arguments bkbin
    # Only the test folders built above: the other folders hold tests of the
    # host system (FIFOs, signals, Python drivers) that are not built here.
    # Now and then wine fails to start a test program on a loaded machine (the
    # test ends at once, having printed nothing); a test is started a second
    # time only then, so a real failure still fails twice.
    for folder in tests/core tests/disk tests/view tests/windows; do
        ctest --test-dir "$build/$folder" --output-on-failure -j"$(nproc)" --repeat until-pass:2 </dev/null
    done
}

if [[ "${1:-}" == --build-and-test ]]; then
    build_and_test "$2" "$3"
    exit
fi

repo="$(cd "$(dirname "$0")/../.." && pwd)"
"$repo/scripts/install-packages" windows

if [[ $(id -u) -ne 0 ]]; then
    build_and_test "$repo" "$repo/build-win"
    exit
fi

# One run at a time: runs share the user's home.
exec 9>/tmp/tresmolvadin-windows-stage.lock
flock 9
id "$wine_user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$wine_user"
home="$(getent passwd "$wine_user" | cut -d: -f6)"
# The checkout may sit where the user cannot read (under /root), hence the copy.
rm -rf "$home/source"
mkdir -p "$home/source"
tar -C "$repo" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$home/source" -xf -
chown -R "$wine_user:" "$home/source"
runuser -u "$wine_user" -- env -i HOME="$home" USER="$wine_user" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 \
    bash "$home/source/scripts/test-stages/40-windows.sh" --build-and-test "$home/source" "$home/build-win"
