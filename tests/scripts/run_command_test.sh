#!/usr/bin/env bash
# scripts/run from another directory with relative names: each of the three
# programs gets its arguments as the user typed them.
# Usage: run_command_test.sh SOURCE-DIR BUILD-DIR
set -euo pipefail
source_dir=$1
export TRESMOLVADIN_BUILD_DIR=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/sub"
cd "$work/sub"
run() { "$source_dir/scripts/run" "$@" 2>"$work/build.log"; }

# The tool, with a relative file in the caller's directory.
printf 'hello BK' > game.img
run bkbin convert -q -a 2000 game.img || fail "bkbin convert exited with $?"
[[ "$(od -An -tx1 game.bin | tr -d ' \n')" == 0004080068656c6c6f20424b ]] || fail "game.bin is $(od -An -tx1 game.bin)"

# The tool's standard output carries only what the tool prints.
[[ "$(run bkbin info game.bin)" == "game.bin: valid BK-BIN; address 2000"* ]] || fail "bkbin info printed other text"

# The converter window, with a relative path that climbs out of the directory.
mkdir ../other
printf '\000\002\003\000abc' > ../other/demo.bin
"$source_dir/scripts/run" ../other/demo.bin 2>"$work/build.log" & window=$! # the script becomes the program
for _ in $(seq 100); do [[ -e ../other/demo ]] && break; sleep 0.2; done
kill "$window" 2>/dev/null || true
wait "$window" 2>/dev/null || true
[[ "$(cat ../other/demo 2>/dev/null)" == abc ]] || fail "the converter did not convert ../other/demo.bin"

# The disk window is reached by its word.
[[ "$(run disk --version)" == "tresmolvadin-disk (Tresmolvadin)"* ]] || fail "scripts/run disk --version"
echo "run command passed"
