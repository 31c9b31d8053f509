#!/usr/bin/env bash
# Makes doc/card.png, the kneeboard card the README shows, with the program
# itself: a plan of four airports imported, sorted by comment, put on a
# kneeboard card and the PDF rendered with pdftoppm (poppler-utils).
#
#   tools/card_picture.sh [BUILD_DIR]
set -eu

BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kt4820-card.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

cat >"$WORK/bay-area.csv" <<'CSV'
channel,frequency,comment,lockout,tx_inhibit
1,120.500,SFO-TWR,,
2,121.800,SFO-GND,,
3,118.850,SFO-ATI,,I
4,118.300,OAK-TWR,,
5,121.900,OAK-GND,,
6,128.500,OAK-ATI,,I
7,118.600,PAO-TWR,,
8,125.000,PAO-GND,,
9,135.275,PAO-ATI,,I
10,119.000,SQL-TWR,,
11,121.600,SQL-GND,,
12,125.900,SQL-ATI,,I
13,135.650,NCT-APP,L,
14,WX 1,,,
CSV
cp "$BUILD/Air_usa.INI" "$WORK/bay-area.RVX"
"$BUILD/kt4820" --import "$WORK/bay-area.csv" --into "$WORK/bay-area.RVX" --sort comment
"$BUILD/kt4820" --card "$WORK/bay-area.RVX" --output "$WORK/card.pdf" --paper kneeboard \
    --title "Bay Area: KSFO KOAK KPAO KSQL"
pdftoppm -png -r 90 -singlefile "$WORK/card.pdf" "$SOURCE/doc/card"
echo "card_picture: wrote $SOURCE/doc/card.png"
