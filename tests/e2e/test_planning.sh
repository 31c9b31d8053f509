#!/usr/bin/env bash
# Planning a flight: --sort alone and with --import, --diff after a sort (a
# line for each channel that moved), the kneeboard card as a PDF on every
# paper (its text in order, its page size, a second page only for a list
# that does not fit one), and F9, F9 again in the full screen.
source "$(dirname "$0")/lib.sh"

# The card's checks need poppler-utils (scripts/setup.sh installs it): a
# machine without it fails here rather than skipping them.
need poppler-utils pdftotext pdfinfo

FIXTURE="$(cd "$(dirname "$0")/../data" && pwd)/airport-frequencies.csv"
# The used channels of a clone file as "NUMBER FREQUENCY COMMENT", as --export gives them.
used_channels() {
    "$BIN" --export "$1" | tr -d '\r' |
        awk -F, 'NR > 1 && $2 != "INHIBIT" { print $1 " " $2 ($4 == "" ? "" : " " $4) }'
}
# in_order EXPECTED TEXT: every line of EXPECTED begins a line of TEXT, in that order.
in_order() {
    awk 'NR == FNR { want[n++] = $0; next }
         i < n && index($0, want[i]) == 1 { i++ }
         END { if (i < n) { print "not found in order: " want[i]; exit 1 } }' "$1" "$2"
}

cd "$WORK" || exit 1
cat >plan.csv <<'CSV'
channel,frequency,comment,lockout,tx_inhibit
1,121.500,GUARD,,
2,120.500,SFO-TWR,,
3,118.300,OAK-TWR,,
4,121.800,SFO-GND,,
5,121.900,OAK-GND,,
6,118.850,SFO-ATI,,I
7,128.500,OAK-ATI,L,
8,WX 3,,,
9,122.750,,,
10,119.800,PAO-TWR,,
11,135.650,NORCAL,,
CSV
"$BIN" --import plan.csv --into "$BUILD/Air_usa.INI" --output plan.RVX >/dev/null 2>&1
cp plan.RVX before.RVX

# --- sorting ---
check "--sort comment: exit 0" test "$(rc_of "$BIN" --sort comment plan.RVX --output sorted.RVX)" = 0
check "--sort: says what it did" grep -qxF "sorted.RVX: channels sorted by comment (9 moved)" out
check "--sort --output: FILE as it was" cmp -s plan.RVX before.RVX
check "--sort comment: the airports in route order, each one's channels together, then the others" \
    test "$(comments sorted.RVX)" = "SFO-TWR SFO-GND SFO-ATI OAK-TWR OAK-GND OAK-ATI PAO-TWR GUA RD NOR CAL "
check "... the other channels in their order (GUA RD, none, NOR CAL), then the WX channel" \
    test "$("$BIN" --export sorted.RVX | sed -n '9,12p' | cut -d, -f1,2 | tr '\n' ' ')" = \
    "8,121.500 9,122.750 10,135.650 11,WX 3 "

# --diff after the sort: one line for each channel that moved, no cell.
check "--diff after a sort: exit 1" test "$(rc_of "$BIN" --diff plan.RVX sorted.RVX)" = 1
check "--diff after a sort: the moves, one a line" test "$(cat out)" = "channel 1 moved to 8
channel 2 moved to 1
channel 3 moved to 4
channel 4 moved to 2
channel 6 moved to 3
channel 7 moved to 6
channel 8 moved to 11
channel 10 moved to 7
channel 11 moved to 10"

cp sorted.RVX resorted.RVX
check "--sort frequency in place: exit 0" test "$(rc_of "$BIN" --sort FREQUENCY resorted)" = 0
check "--sort in place: saved into FILE" grep -qxF "resorted.RVX: channels sorted by frequency (9 moved)" out
check "--sort frequency: ascending, then WX" \
    test "$("$BIN" --export resorted.RVX | tr -d '\r' | awk -F, 'NR > 1 && NR < 13 { printf "%s ", $2 }')" = \
    "118.300 118.850 119.800 120.500 121.500 121.800 121.900 122.750 128.500 135.650 WX 3 "
check "--sort of an order it does not know: exit 2" test "$(rc_of "$BIN" --sort name plan.RVX)" = 2
check "... says which orders there are" grep -qF "kt4820: --sort takes frequency or comment, not name" err
check "--sort of a missing file: exit 1" test "$(rc_of "$BIN" --sort comment nothere.RVX)" = 1
grep -qF "nothere.RVX: File not found" err || fail "missing file: $(cat err)"

# --import with --sort: the channels named where the sort put them.
cp "$BUILD/Air_usa.INI" tower.RVX
check "--import --sort comment: exit 0" \
    test "$(rc_of "$BIN" --import "$FIXTURE" --into tower --airport KSFO --airport EGLL --sort comment)" = 0
check "--import --sort: says so, with the channels' new places" \
    grep -qE "^6 channels imported into tower.RVX, sorted by comment: 1-6( \(.* warnings\))?$" out
check "--import --sort: the airports together, in the order of the --airport options" \
    test "$(comments tower.RVX)" = "SFO-TWR SFO-GND SFO-ATI SFO-CLD GLL-GND GLL-ATI "

# --- the card ---
for paper in a5:419.53x595.28 a4:595.28x841.89 letter:612x792 kneeboard:360x576; do
    name=${paper%%:*} size=${paper#*:}
    check "--card --paper $name: exit 0" \
        test "$(rc_of "$BIN" --card sorted.RVX --output "card-$name.pdf" --paper "$name")" = 0
    check "--card --paper $name: says what it wrote" \
        grep -qE "^card-$name.pdf: 11 channels on 1 page, ${name^^}, frequencies in [0-9.]+ pt$" out
    check "--card --paper $name: the page size" \
        bash -c "pdfinfo card-$name.pdf | grep -qE '^Page size: +${size/x/ x } pts'"
    check "--card --paper $name: one page" bash -c "pdfinfo card-$name.pdf | grep -qE '^Pages: +1$'"
    pdftotext -raw "card-$name.pdf" "card-$name.txt"
    used_channels sorted.RVX >used.txt
    check "--card --paper $name: every used channel's number, frequency and comment, in order" \
        in_order used.txt "card-$name.txt"
done
check "--card: the file's name and the date as the title" \
    test "$(head -1 card-a5.txt)" = "sorted.RVX $(date +%F)"
check "--card: the airports as headings (without data, their codes)" \
    bash -c "grep -xF SFO card-a5.txt && grep -xF OAK card-a5.txt && grep -xF OTHER card-a5.txt && grep -xF WX card-a5.txt" >/dev/null
check "--card without airport data: a note says how to get the names" \
    grep -qxF "kt4820: note: no airport data: names need kt4820 --airports update or --list FILE.csv" err
check "--card: the marks beside their channels" \
    bash -c "grep -qxF '3 118.850 SFO-ATI I' card-a5.txt && grep -qxF '6 128.500 OAK-ATI L' card-a5.txt"
check "--card --title: exit 0" \
    test "$(rc_of "$BIN" --card sorted.RVX --output titled.pdf --title "Bay tour, 12 May")" = 0
check "--card --title: the title on the card" bash -c "pdftotext -raw titled.pdf - | head -1 | grep -qxF 'Bay tour, 12 May'"
check "--card --title: and as the file's title" bash -c "pdfinfo titled.pdf | grep -qE '^Title: +Bay tour, 12 May$'"

# Fifty channels of fifty airports do not fit one A5 page: two, in order.
{
    echo "channel,frequency,comment"
    for n in $(seq 1 50); do
        printf '%d,%d.%03d,A%02d-TWR\n' "$n" $((118 + n * 125 / 1000)) $((n * 125 % 1000)) "$n"
    done
} >many.csv
"$BIN" --import many.csv --into "$BUILD/Air_usa.INI" --output many.RVX >/dev/null
check "--card of fifty airports: exit 0" test "$(rc_of "$BIN" --card many.RVX --output many.pdf)" = 0
check "--card of fifty airports: two pages" bash -c "pdfinfo many.pdf | grep -qE '^Pages: +2$'"
check "... and it says so" grep -qxF "many.pdf: 50 channels on 2 pages, A5, frequencies in 12 pt" out
pdftotext -raw many.pdf many.txt
used_channels many.RVX >used.txt
check "--card of fifty airports: every channel, in order over both pages" in_order used.txt many.txt
check "... page 2 of 2" grep -qF "page 2 of 2" many.txt

check "--card --paper a3: exit 2" test "$(rc_of "$BIN" --card sorted.RVX --output x.pdf --paper a3)" = 2
check "--card into a directory that is not there: exit 1" \
    test "$(rc_of "$BIN" --card sorted.RVX --output nodir/card.pdf)" = 1
check "... says why" grep -qF "kt4820: nodir/card.pdf: Path not found" err
check "--card of a file that is not a clone file: exit 1" \
    test "$(rc_of "$BIN" --card plan.csv --output x.pdf)" = 1
check "... and writes nothing" test ! -e x.pdf

# --- F9 and F9 again in the full screen ---
start_program 80 24 "plan.RVX"
expect_screen "plan.RVX"
press Escape s m
expect_screen "[MEMORY ch]"
press F9
check "F9: sorted by frequency" wait_for "Sorted by frequency; F9 again sorts by comment"
check "F9: the lowest frequency first" wait_for "  1 ║ 118.300 │  >  │ OAK-TWR │"
press F9
check "F9 again: sorted by comment" wait_for "Sorted by comment; F9 again sorts by frequency"
check "F9 again: by comment instead, SFO first as in the plan, not by frequency" \
    wait_for "  1 ║ 120.500 │  >  │ SFO-TWR │"
check "F9 again: then OAK, its ATIS with it" wait_for "  6 ║ 128.500 │  >  │ OAK-ATI │  L  │"
check "F9 again: the other channels after the airports" wait_for "  8 ║ 121.500 │  >  │ GUA RD  │"
press C-z
check "Ctrl+Z: back to the frequency sort" wait_for "  1 ║ 118.300 │  >  │ OAK-TWR │"
press Escape f q
expect_screen "not saved"
press d
expect_screen "EXIT=0"
finish
