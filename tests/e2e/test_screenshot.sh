#!/usr/bin/env bash
# tools/screenshot.sh, as a developer runs it to make doc/screen.png again:
# the program reaches the MEMORY table of the sample plan (the script fails
# when it does not), and the picture is the 80 x 24 pane, the cursor's cell
# in its colours; nothing is left in TMPDIR.
source "$(dirname "$0")/lib.sh"

SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$WORK/tmp"
TMPDIR="$WORK/tmp" "$SOURCE_DIR/tools/screenshot.sh" "$BUILD" "$WORK/screen.png" >"$WORK/out" 2>&1
status=$?
cat "$WORK/out"
check "the script reaches the MEMORY table and makes the picture" test "$status" -eq 0 -a -s "$WORK/screen.png"
check "... a PNG" bash -c "head -c 8 '$WORK/screen.png' | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a'"
# The picture's size from its header: 80 x 24 cells of 10 x 20 pixels.
size=$(od -An -tu1 -j16 -N8 "$WORK/screen.png" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }')
check "... of 80 x 24 cells (800 x 480 pixels, not $size)" test "$size" = 800x480
# pixel X Y: the colour at a pixel of the picture, as RRGGBB.
pixel() {
    python3 - "$WORK/screen.png" "$1" "$2" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
x, y = int(sys.argv[2]), int(sys.argv[3])
pos, idat = 8, b""
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
step = {2: 3, 6: 4}[colour]
raw, stride, rows, prev = zlib.decompress(idat), width * step, [], bytearray(width * step)
for r in range(height):
    kind, line = raw[r * (stride + 1)], bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - step] if i >= step else 0
        b, c = prev[i], prev[i - step] if i >= step else 0
        p = a + b - c
        pred = [0, a, b, (a + b) // 2,
                a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c][kind]
        line[i] = (line[i] + pred) & 0xFF
    rows.append(line)
    prev = line
print("%02x%02x%02x" % tuple(rows[y][x * step:x * step + 3]))
PY
}
# Channel 1's frequency, the cursor's cell, black on light grey; beside it
# the table's black.
check "the cursor's cell in its colours, the table's beside it" \
    test "$(pixel 81 141)" = aaaaaa -a "$(pixel 61 141)" = 000000
check "nothing left in TMPDIR" test -z "$(ls -A "$WORK/tmp")"
check "the checkout's picture is left as it was" git -C "$SOURCE_DIR" diff --quiet -- doc/screen.png

finish
