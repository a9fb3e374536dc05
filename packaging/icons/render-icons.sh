#!/usr/bin/env bash
# Renders the application icons' PNG sizes from tresmolvadin.svg and
# tresmolvadin-disk.svg into hicolor/<size>x<size>/NAME.png. The results are committed, so a
# build needs no SVG renderer; run this again after changing the SVG.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/../../scripts/install-packages" icons
for name in tresmolvadin tresmolvadin-disk; do
    for size in 16 24 32 48 64 128 256; do
        mkdir -p "$here/hicolor/${size}x${size}"
        rsvg-convert -w "$size" -h "$size" "$here/$name.svg" -o "$here/hicolor/${size}x${size}/$name.png"
    done
done
