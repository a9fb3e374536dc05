#!/usr/bin/env bash
# Checks `bkbin basic --to-bk` against the BK's own BASIC on an emulated
# BK-0011M (the bk-disk harness, run as a black box), with the disk BASIC of
# an MK-DOS 3.15 system disk:
#   1. our stored form of a listing, put on the disk as a .COD file, loads
#      with CLOAD and LISTs as the listing;
#   2. the BASIC saves that loaded program (CSAVE) as the same bytes, and
#   3. the listing typed in on the keyboard and saved with CSAVE is the same
#      bytes as ours, both but for the byte that evens the address before the
#      line table, which the BASIC leaves as its memory held it;
#   4. `bkbin basic` lists the file the BASIC saved as the typed listing.
# Works on a copy of the disk. Prints the screen after LIST.
# Usage: bench/check_basic_files.sh BUILD_DIR BKDISK ROMDIR MKDOS315_IMG
#   BKDISK: the harness's program; ROMDIR: its ROMs; MKDOS315_IMG: the
#   MK-DOS 3.15 system disk with BASIC,FOCAL/BASIC11M. Needs python3.
set -euo pipefail
[[ $# -eq 4 ]] || { sed -n '2,15p' "$0" >&2; exit 2; }
bkbin="$(realpath "$1")/bkbin"
bkdisk="$2"
roms="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$4" "$work/disk.img"
chmod u+w "$work/disk.img"
# Room for three files on the full disk.
"$bkbin" disk delete -q -f "$work/disk.img" SOOTING.ARJ 2>/dev/null

# Lines short enough for LIST to print each on one screen line. Only Latin
# can be typed on the harness's keyboard; the loaded program has a line with
# Cyrillic too.
cat >"$work/typed.txt" <<'EOF'
10 REM TYPED AND LOADED.
20 CLS
30 FOR I=1 TO 10 STEP 2
40 PRINT "I=";I
50 NEXT I
60 IF A>1 THEN PRINT "X"
70 DIM B(10)
80 DEF FNA(X)=X*2
90 X=SIN(1)+ABS(-2)
100 ? 7
110 GOSUB 200
120 END
200 RETURN
EOF
{ cat "$work/typed.txt"; echo '300 PRINT "ПРИВЕТ, МИР"'; } >"$work/loaded.txt"
"$bkbin" basic --to-bk -o "$work/ours.bin" "$work/loaded.txt"
"$bkbin" basic --to-bk -o "$work/typed.bin" "$work/typed.txt"
# CLOAD "OURS" looks for the name padded to six characters, then .COD.
"$bkbin" disk add -q --dir 'BASIC,FOCAL' -n 'OURS  .COD' "$work/disk.img" "$work/ours.bin" 2>/dev/null

# From the root: BASIC,FOCAL is the sixth entry, BASIC11M its third; the
# BASIC's title page waits for a key.
start='{SBR}{WAIT 1}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}\n{WAIT 1}{DOWN}{DOWN}\n{WAIT 3} {WAIT 2}'
"$bkdisk" "$roms" "$work/disk.img" --quiet --seconds 60 --keys-after 15 \
    --keys "$start"'CLOAD "OURS"\n{WAIT 3}LIST\n{WAIT 3}CSAVE "AGAIN"\n{WAIT 3}' \
    --save-image "$work/loaded.img" --screen-text "$work/loaded.screen"
typing="$(sed 's/$/\\n/' "$work/typed.txt" | tr -d '\n')"
"$bkdisk" "$roms" "$work/loaded.img" --quiet --seconds 150 --keys-after 15 \
    --keys "$start$typing"'CSAVE "TYPED"\n{WAIT 3}' \
    --save-image "$work/typed.img" --screen-text "$work/typed.screen"
echo "== the screen after CLOAD \"OURS\" and LIST:"
grep -v '^[[:space:]]*$' "$work/loaded.screen"

failed=0
while IFS= read -r line; do
    grep -qxF -- "$line" "$work/loaded.screen" || { echo "LIST did not show: $line" >&2; failed=1; }
done <"$work/loaded.txt"
[[ $failed -eq 0 ]] && echo "1. LIST showed every line of the listing"

# same_but_evening LABEL OURS MACHINE: the machine's file is ours, but for the
# byte that evens the address before the line table (which ours holds as 0).
same_but_evening()
{
    python3 - "$@" <<'EOF'
import struct, sys
label = sys.argv[1]
ours, machine = (open(path, 'rb').read() for path in sys.argv[2:])
table_size = struct.unpack('<H', ours[-2:])[0]
table_start = len(ours) - 2 - table_size
evening = table_start - 1 if ours[table_start - 1] != 0o12 else None  # not a line's end: the extra byte
different = [i for i in range(max(len(ours), len(machine)))
             if i >= len(ours) or i >= len(machine) or ours[i] != machine[i]]
print(f"{label}: {len(machine)} bytes with the header, ours {len(ours)}; bytes that differ:",
      ', '.join(f'{i} (ours {ours[i]:03o}, the BASIC\'s {machine[i]:03o})' for i in different
                if i < min(len(ours), len(machine))) or 'none',
      f'(the extra byte is at {evening})' if evening is not None else '(no extra byte)')
sys.exit(0 if all(i == evening for i in different) else 1)
EOF
}

"$bkbin" disk extract -q -C "$work/out" "$work/typed.img" 'BASIC,FOCAL/AGAIN.COD' 'BASIC,FOCAL/TYPED.COD'
same_but_evening "2. the loaded program saved again by the BASIC" \
    "$work/ours.bin" "$work/out/BASIC,FOCAL/AGAIN.COD.bin" || failed=1
same_but_evening "3. the listing typed in and saved by the BASIC" \
    "$work/typed.bin" "$work/out/BASIC,FOCAL/TYPED.COD.bin" || failed=1

if "$bkbin" basic "$work/out/BASIC,FOCAL/TYPED.COD.bin" | cmp - "$work/typed.txt"; then
    echo "4. bkbin basic lists the BASIC's file as the typed listing"
else
    failed=1
fi
exit "$failed"
