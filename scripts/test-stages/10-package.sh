#!/usr/bin/env bash
# Builds the two Debian packages, bkbin and tresmolvadin, the way Debian
# builds: in their own build directory (build-package/, or
# $TRESMOLVADIN_PACKAGE_BUILD_DIR) with dpkg-buildflags' hardening flags,
# Release, without the tests and without RUNPATH. Then checks them: lintian
# (no error or warning), their files and dependencies, the desktop entry, the
# AppStream metadata and the manual pages; installs both into a throwaway
# root with `dpkg --root` and runs both programs from there. The packages
# stay in build-package/packages/.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-packages build package
build="$(realpath -m "${TRESMOLVADIN_PACKAGE_BUILD_DIR:-build-package}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "package check failed: $*" >&2; exit 1; }

# --- build -------------------------------------------------------------------
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake takes no CPPFLAGS of its own: the preprocessor flags (_FORTIFY_SOURCE)
# go with the compiler flags.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB -B "$build/packages" >/dev/null)

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
product_version="$(sed -n 's/^set(TRESMOLVADIN_PRODUCT_VERSION "\(.*\)")$/\1/p' CMakeLists.txt)"
arch="$(dpkg --print-architecture)"
bkbin_deb="$build/packages/bkbin_${version}_${arch}.deb"
gui_deb="$build/packages/tresmolvadin_${version}_${arch}.deb"
for deb in "$bkbin_deb" "$gui_deb"; do
    [[ -f "$deb" ]] || fail "$(basename "$deb") was not built (built: $(ls "$build/packages"))"
done

# --- Debian's judges -----------------------------------------------------------
# No error or warning, and none of the hardening notes either (those are only
# informational to lintian).
lintian --fail-on error,warning --info "$bkbin_deb" "$gui_deb" 2>&1 | tee "$work/lintian.log" ||
    fail "lintian reports errors or warnings"
! grep -E '^[EWI]: .*(hardening-|unstripped|rpath)' "$work/lintian.log" || fail "lintian finds the programs unhardened"
[[ "$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)" == "$version" ]] ||
    fail "packaging/debian/changelog does not start with version $version"

# --- files, versions and dependencies --------------------------------------------
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
touch "$root/var/lib/dpkg/status"
# The libraries come from this machine, not from the throwaway root.
dpkg --root="$root" --force-depends --force-not-root -i "$bkbin_deb" "$gui_deb" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log" >&2; fail "dpkg cannot install the packages into a throwaway root"; }

expect_files() {
    local package=$1; shift
    for file in "$@"; do
        [[ -f "$root/$file" ]] || fail "$package: $file is missing"
        dpkg --root="$root" -S "/$file" 2>/dev/null | grep -q "^$package:" || fail "$file is not in $package"
    done
}
expect_files bkbin usr/bin/bkbin usr/share/man/man1/bkbin.1.gz \
    usr/share/doc/bkbin/copyright usr/share/doc/bkbin/changelog.gz usr/share/doc/bkbin/README.md
icons=()
for size in 16 24 32 48 64 128 256; do
    icons+=("usr/share/icons/hicolor/${size}x${size}/apps/tresmolvadin.png"
            "usr/share/icons/hicolor/${size}x${size}/apps/tresmolvadin-disk.png")
done
expect_files tresmolvadin usr/bin/tresmolvadin-disk usr/share/man/man1/tresmolvadin-disk.1.gz \
    usr/share/applications/tresmolvadin-disk.desktop usr/share/icons/hicolor/scalable/apps/tresmolvadin-disk.svg \
    usr/share/metainfo/org.example.tresmolvadin.disk.metainfo.xml usr/share/mime/packages/tresmolvadin.xml
expect_files tresmolvadin usr/bin/tresmolvadin usr/share/man/man1/tresmolvadin.1.gz \
    usr/share/applications/tresmolvadin.desktop usr/share/icons/hicolor/scalable/apps/tresmolvadin.svg "${icons[@]}" \
    usr/share/metainfo/org.example.tresmolvadin.metainfo.xml \
    usr/share/doc/tresmolvadin/copyright usr/share/doc/tresmolvadin/changelog.gz usr/share/doc/tresmolvadin/README.md
completion="$root/usr/share/bash-completion/completions/bkbin"
[[ -f "$completion" ]] || fail "the bkbin package has no bash completion"
bash -n "$completion" || fail "the bash completion of bkbin is not valid bash"

for deb in "$bkbin_deb" "$gui_deb"; do
    [[ "$(dpkg-deb -f "$deb" Version)" == "$version" ]] || fail "$(basename "$deb"): version is not $version"
done
bkbin_depends="$(dpkg-deb -f "$bkbin_deb" Depends)"
gui_depends="$(dpkg-deb -f "$gui_deb" Depends)"
# bkbin carries the C++ runtime inside (it starts faster so): the C library
# is what it needs of the system, and nothing of Qt.
[[ "$bkbin_depends" == *libc6* && "$bkbin_depends" != *libqt6* ]] ||
    fail "bkbin's dependencies are not those expected: $bkbin_depends"
[[ "$gui_depends" == *libqt6widgets6* && "$gui_depends" == *qt6-translations-l10n* ]] ||
    fail "tresmolvadin's dependencies are incomplete: $gui_depends"
# What apt would install for each package alone on a system that has nothing
# installed yet: bkbin must come without any Qt library.
touch "$work/empty-status"
for deb in "$bkbin_deb" "$gui_deb"; do
    apt-get -s -o Dir::State::status="$work/empty-status" install "$deb" >"$work/apt.log" 2>&1 ||
        { cat "$work/apt.log" >&2; fail "apt-get cannot install $(basename "$deb")"; }
    grep '^Inst ' "$work/apt.log" | awk '{print $2}' >"$work/$(basename "$deb").installs"
done
if grep -iE '^(libqt|qt6)' "$work/$(basename "$bkbin_deb").installs"; then
    fail "installing bkbin pulls in Qt"
fi
grep -qx libqt6widgets6 "$work/$(basename "$gui_deb").installs" || fail "installing tresmolvadin would not bring Qt"

for program in bkbin tresmolvadin tresmolvadin-disk; do
    binary="$root/usr/bin/$program"
    file "$binary" | grep -q ', stripped' || fail "$program is not stripped"
    ! readelf -S "$binary" | grep -qE ' \.(comment|note) ' || fail "$program keeps its .comment or .note section"
    dynamic="$(readelf -d "$binary")"
    ! grep -qE 'RPATH|RUNPATH' <<<"$dynamic" || fail "$program carries an RPATH or RUNPATH"
    grep -qE 'FLAGS.*BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic" || fail "$program is not linked with -z now"
    grep -qaF "$product_version" "$binary" || fail "$program does not carry product version $product_version"
done

# The installed README speaks only of installed things.
for readme in "$root"/usr/share/doc/*/README.md; do
    ! grep -nE '(^|[ (`])(scripts|docs|src|tests|bench|packaging|cmake|build)/|\.png|\]\(' "$readme" ||
        fail "${readme#"$root"} refers to files of the source tree"
done

entry="$root/usr/share/applications/tresmolvadin.desktop"
desktop-file-validate "$entry" || fail "desktop entry does not validate"
grep -qx 'Exec=tresmolvadin %F' "$entry" || fail "desktop entry does not pass dropped files on"
grep -qx 'Icon=tresmolvadin' "$entry" || fail "desktop entry names another icon"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.tresmolvadin.metainfo.xml" ||
    fail "AppStream metadata does not validate"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.example.tresmolvadin.metainfo.xml" ||
    fail "AppStream metadata names another release"
disk_entry="$root/usr/share/applications/tresmolvadin-disk.desktop"
desktop-file-validate "$disk_entry" || fail "the disk window's desktop entry does not validate"
grep -qx 'Exec=tresmolvadin-disk %F' "$disk_entry" || fail "the disk window's entry does not pass images on"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.tresmolvadin.disk.metainfo.xml" ||
    fail "the disk window's AppStream metadata does not validate"
xmllint --noout "$root/usr/share/mime/packages/tresmolvadin.xml" || fail "the MIME package is not well-formed"

# The manual pages render without warnings and show what they must.
for page in bkbin tresmolvadin tresmolvadin-disk; do
    text="$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>"$work/man-warnings")"
    [[ ! -s "$work/man-warnings" ]] || fail "$page(1) renders with warnings: $(cat "$work/man-warnings")"
    for section in NAME SYNOPSIS DESCRIPTION "SEE ALSO"; do
        grep -q "^$section" <<<"$text" || fail "$page(1) has no $section section"
    done
    # A section of its own, or the "Exit status:" part that --help gives bkbin(1).
    grep -qiE '^ *exit status:?$' <<<"$text" || fail "$page(1) does not give the exit statuses"
done
for section in "FILE FORMAT" EXAMPLES OPTIONS; do
    zcat "$root/usr/share/man/man1/bkbin.1.gz" | grep -q "^\.SH \"\?$section" || fail "bkbin(1) has no $section section"
done

# --- the programs, run from the throwaway root ------------------------------------
# The version texts agree with the version record and name the licence.
for program in bkbin tresmolvadin tresmolvadin-disk; do
    binary="$root/usr/bin/$program"
    text="$(QT_QPA_PLATFORM=offscreen timeout 10 "$binary" --version)" || fail "$program --version failed"
    [[ "$(sed -n 1p <<<"$text")" == "$program (Tresmolvadin) $version" ]] || fail "$program --version: $text"
    grep -qx "Product version $product_version" <<<"$text" || fail "$program --version: $text"
    grep -q '^License MIT' <<<"$text" || fail "$program --version names no licence: $text"
done

printf 'BK' >"$work/prog.txt"
"$root/usr/bin/bkbin" convert -a 2000 "$work/prog.txt" >/dev/null || fail "packaged bkbin does not convert"
[[ "$(od -An -tx1 "$work/prog.bin" | tr -d ' \n')" == "00040200424b" ]] || fail "packaged bkbin wrote a wrong file"
# The window program, given a BK-BIN file, writes its plain form within a few
# ticks and is still running (it would have died at once if a library or
# plugin were missing).
printf '\000\002\003\000abc' >"$work/demo.bin"
status=0
QT_QPA_PLATFORM=offscreen timeout 4 "$root/usr/bin/tresmolvadin" "$work/demo.bin" >/dev/null 2>&1 || status=$?
[[ $status -eq 124 ]] || fail "packaged tresmolvadin ended with status $status instead of running"
[[ "$(cat "$work/demo" 2>/dev/null)" == abc ]] || fail "packaged tresmolvadin did not convert demo.bin"
echo "packages $(basename "$bkbin_deb") and $(basename "$gui_deb") checked"
