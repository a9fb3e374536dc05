#!/usr/bin/env bash
# Shows a screen of known bands on an emulated BK-0011M (the bk-disk harness,
# run as a black box) and compares the machine's own picture of it, dot by
# dot, with what `bkbin view -o` draws from the same 16384 bytes, in colour
# and in black and white. The bands (32 rows each) are the four colours
# alone (bytes 000, 125, 252, 377: dots 0, 1, 2, 3), then four bytes whose
# dots differ (033, 344, 003, 300), which show the order of the dots in a
# byte. A tiny program on a boot disk made by `bkbin disk create --boot`
# fills the screen with them and stops there.
# Usage: bench/check_screen_colours.sh BUILD_DIR BKDISK ROMDIR MKDOS_SYSTEM_DISK
#   BKDISK: the harness's program; ROMDIR: its ROMs; MKDOS_SYSTEM_DISK: an
#   MK-DOS 3.15 system disk (MKDOS315.IMG). Needs python3.
set -euo pipefail
[[ $# -eq 4 ]] || { sed -n '2,12p' "$0" >&2; exit 2; }
bkbin="$(realpath "$1")/bkbin"
bkdisk="$2"
roms="$3"
system_disk="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# bands.bin: the program at 1000; screen.bin: the screen it makes, at 40000.
python3 - "$work" <<'EOF'
import struct, sys
work = sys.argv[1]
bands = [0o000000, 0o052525, 0o125252, 0o177777, 0o015433, 0o162344, 0o001403, 0o140300]
code = [
    0o106427, 0o000340,            # MTPS #340: no interrupts
    0o012737, 0o001330, 0o177664,  # MOV #1330,@#177664: the screen not scrolled
    0o012700, 0o040000,            # MOV #40000,R0
    0o012701, 0o001044,            # MOV #BANDS,R1
    0o012102,                      # 1$: MOV (R1)+,R2
    0o012703, 0o002000,            # MOV #1024.,R3: 32 rows of 32 words
    0o010220,                      # 2$: MOV R2,(R0)+
    0o077302,                      # SOB R3,2$
    0o020027, 0o100000,            # CMP R0,#100000
    0o103770,                      # BLO 1$
    0o000777,                      # BR .
]
assert 0o1000 + 2 * len(code) == 0o1044
program = b''.join(struct.pack('<H', w) for w in code + bands)
screen = b''.join(struct.pack('<H', w) * 1024 for w in bands)
with open(f'{work}/bands.bin', 'wb') as f:
    f.write(struct.pack('<HH', 0o1000, len(program)) + program)
with open(f'{work}/screen.bin', 'wb') as f:
    f.write(struct.pack('<HH', 0o40000, len(screen)) + screen)
EOF

"$bkbin" disk create --boot "$system_disk" "$work/boot.img" >/dev/null
"$bkbin" disk add -q -n BANDS "$work/boot.img" "$work/bands.bin"
# The shell lists DOS and MC, then BANDS: two steps down and Enter runs it.
for monitor in color bw; do
    "$bkdisk" "$roms" "$work/boot.img" --keys '{DOWN}{DOWN}\n' --keys-after 15 --seconds 20 --quiet \
        --monitor "$monitor" --screen-png "$work/machine-$monitor.ppm" --screen-text /dev/null
done
"$bkbin" view --mode colour -o "$work/ours-colour.png" "$work/screen.bin" >/dev/null
"$bkbin" view --mode mono -o "$work/ours-mono.png" "$work/screen.bin" >/dev/null

python3 - "$work" <<'EOF'
import struct, sys, zlib
work = sys.argv[1]

def read_ppm(path):
    data = open(path, 'rb').read()
    magic, width, height, maxval, pixels = data.split(maxsplit=4)
    assert magic == b'P6' and maxval == b'255'
    width, height = int(width), int(height)
    return width, height, [tuple(pixels[i:i + 3]) for i in range(0, width * height * 3, 3)]

def read_indexed_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    pos, idat, palette = 8, b'', []
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour_type, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert colour_type == 3 and interlace == 0, 'an indexed, non-interlaced PNG'
        elif kind == b'PLTE':
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b'IDAT':
            idat += body
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    rows, previous, pos = [], bytes(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - 1] if i >= 1 else 0
            up, upleft = previous[i], previous[i - 1] if i >= 1 else 0
            if kind == 1: line[i] = (line[i] + left) & 255
            elif kind == 2: line[i] = (line[i] + up) & 255
            elif kind == 3: line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - upleft
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upleft)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else upleft)) & 255
        previous = bytes(line)
        per_byte = 8 // depth
        for x in range(width):
            index = (line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
            rows.append(palette[index])
    return width, height, rows

names = {(0, 0, 0): 'black', (0, 0, 255): 'blue', (0, 255, 0): 'green', (255, 0, 0): 'red',
         (255, 255, 255): 'white'}
band_bytes = [0o000, 0o125, 0o252, 0o377, 0o033, 0o344, 0o003, 0o300]
failed = False
for monitor, ours_name in (('color', 'ours-colour.png'), ('bw', 'ours-mono.png')):
    mw, mh, machine = read_ppm(f'{work}/machine-{monitor}.ppm')
    ow, oh, ours = read_indexed_png(f'{work}/{ours_name}')
    scale = mw // ow  # the machine draws a colour dot two pixels wide
    different = sum(1 for y in range(mh) for x in range(mw) if machine[y * mw + x] != ours[y * ow + x // scale])
    print(f'{monitor}: machine {mw}x{mh}, bkbin view {ow}x{oh}; {different} machine pixels differ')
    for band, byte in enumerate(band_bytes):
        y = band * 32 + 16
        dots = 4 if monitor == 'color' else 8  # the dots of the band's first byte
        m = ' '.join(names.get(machine[y * mw + x * scale], '?') for x in range(dots))
        o = ' '.join(names.get(ours[y * ow + x], '?') for x in range(dots))
        print(f'  byte {byte:03o}: machine {m} | bkbin {o}')
    failed |= different != 0
sys.exit(1 if failed else 0)
EOF
