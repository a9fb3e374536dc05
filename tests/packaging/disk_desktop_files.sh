#!/usr/bin/env bash
# The disk window's desktop files, judged by the desktop's own tools: the
# entry by desktop-file-validate, the metadata by appstreamcli, the MIME type
# by shared-mime-info (update-mime-database refuses a malformed package) and
# then by GIO, which detects types as file managers do: .bkd by its name, an
# MK-DOS disk by its label words whatever its name, other images not; a
# hard disk by .hdi, or by its identification block whatever its name.
# Usage: disk_desktop_files.sh DESKTOP_ENTRY METAINFO MIME_XML
set -euo pipefail
entry=$1 metainfo=$2 mime_xml=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -qx 'MimeType=application/x-bk-disk-image;application/x-bk-hard-disk-image;' "$entry" ||
    fail "the entry opens no BK floppy and hard disk images"
appstreamcli validate --no-net "$metainfo" || fail "the AppStream metadata does not validate"
xmllint --noout "$mime_xml" || fail "the MIME package is not well-formed XML"

mkdir -p "$work/share/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$mime_xml" "$work/share/mime/packages/"
update-mime-database -V "$work/share/mime" > "$work/update.log" 2>&1 || { cat "$work/update.log"; fail "update-mime-database refused it"; }
! grep -qi "error\|invalid\|unknown" "$work/update.log" || { cat "$work/update.log"; fail "update-mime-database complains"; }

# 800 KB of zeros, with MK-DOS's two label words at bytes 0400 and 0402 (octal) where asked.
image() {
    head -c 819200 /dev/zero > "$1"
    if [[ $2 == mkdos ]]; then
        printf '\x2e\xa7\x0c\x53' | dd of="$1" bs=1 seek=256 conv=notrunc status=none
    fi
}
image "$work/game.img" mkdos
image "$work/GAME" mkdos
image "$work/other.img" zeros
image "$work/blank.bkd" zeros
# A hard disk's start: the identification block (512 bytes a sector in word
# 5, the signature 0xA5 in byte 510), then disk sectors stored inverted.
hard_disk() {
    head -c 65536 /dev/zero | tr '\0' '\377' > "$1"
    printf '\0\0\050\0\0\0\020\0\0\0\0\002' | dd of="$1" bs=1 conv=notrunc status=none
    printf '\245' | dd of="$1" bs=1 seek=510 conv=notrunc status=none
}
hard_disk "$work/DRIVE"
head -c 65536 /dev/zero > "$work/blank.hdi"
type_of() {
    XDG_DATA_HOME="$work/share" XDG_DATA_DIRS="$work/share" gio info -a standard::content-type "$1" |
        sed -n 's/^ *standard::content-type: //p'
}
for case in "game.img application/x-bk-disk-image" "GAME application/x-bk-disk-image" \
            "blank.bkd application/x-bk-disk-image" "other.img application/x-raw-disk-image" \
            "DRIVE application/x-bk-hard-disk-image" "blank.hdi application/x-bk-hard-disk-image"; do
    read -r name expected <<< "$case"
    found=$(type_of "$work/$name")
    [[ $found == "$expected" ]] || fail "$name is taken for $found, not $expected"
done
echo "disk window desktop files passed"
