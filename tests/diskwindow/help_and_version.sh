#!/usr/bin/env bash
# tresmolvadin-disk --help and --version print their texts and start no window.
set -euo pipefail
program=$1
help=$(QT_QPA_PLATFORM=minimal "$program" --help)
grep -q '^Usage: tresmolvadin-disk \[IMAGE\]\.\.\.$' <<< "$help" || { echo "FAIL: --help: $help"; exit 1; }
version=$(QT_QPA_PLATFORM=minimal "$program" --version)
grep -q '^tresmolvadin-disk (Tresmolvadin) ' <<< "$version" || { echo "FAIL: --version: $version"; exit 1; }
echo "help and version passed"
