#!/usr/bin/env bash
# Renders the application icon's PNG sizes from tresmolvadin.svg into
# hicolor/<size>x<size>/tresmolvadin.png. The results are committed, so a
# build needs no SVG renderer; run this again after changing the SVG.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/../../scripts/install-packages" icons
for size in 16 24 32 48 64 128 256; do
    mkdir -p "$here/hicolor/${size}x${size}"
    rsvg-convert -w "$size" -h "$size" "$here/tresmolvadin.svg" -o "$here/hicolor/${size}x${size}/tresmolvadin.png"
done
