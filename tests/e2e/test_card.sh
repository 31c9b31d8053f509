#!/usr/bin/env bash
# The kneeboard card a pilot clips on, from a route planned with the kept
# airport data: the airports in route order under their idents and names,
# the services in words, the other channels after them; the largest print
# that fits one page (a short plan larger than fifty channels, which still
# fit one kneeboard page); the legend only of the marks used; the foot with
# the data's date; a list named with --list; the output's name (beside the
# plan, .pdf added, standard output); and Print > Card in the full screen,
# to the file and to the printer command.
source "$(dirname "$0")/lib.sh"

need poppler-utils pdftotext pdfinfo

DATA="$(cd "$(dirname "$0")/../data" && pwd)"
# in_order EXPECTED TEXT: every line of EXPECTED begins a line of TEXT, in that order.
in_order() {
    awk 'NR == FNR { want[n++] = $0; next }
         i < n && index($0, want[i]) == 1 { i++ }
         END { if (i < n) { print "not found in order: " want[i]; exit 1 } }' "$1" "$2"
}
# frequency_size PDF: the height of its first frequency's box (pdftotext -bbox), in points.
frequency_size() {
    pdftotext -bbox "$1" - | awk -F'"' '/>[0-9][0-9][0-9]\.[0-9][0-9][0-9]</ { print $8 - $4; exit }'
}
pages_of() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }

cd "$WORK" || exit 1
# The kept data, as an update leaves it.
mkdir -p "$AIRPORT_DIR"
cp "$DATA/airports.csv" "$DATA/airport-frequencies.csv" "$AIRPORT_DIR/"
touch -d 2026-12-01T12:00 "$AIRPORT_DIR/airport-frequencies.csv"

# --- a route: KPAO, KSQL, KSJC, and two channels typed by hand ---
cp "$BUILD/Air_usa.INI" plan.RVX
"$BIN" --import "$AIRPORT_DIR/airport-frequencies.csv" --into plan.RVX --airport KPAO \
    --airport KSQL --airport KSJC --service TWR,GND,ATIS,CLD >/dev/null
printf 'channel,frequency,comment\n1,121.500,GUARD\n12,135.650,NORCAL\n' >hand.csv
"$BIN" --import hand.csv --into plan.RVX >/dev/null 2>&1
"$BIN" --sort comment plan.RVX >/dev/null
check "--card without --output: exit 0" test "$(rc_of "$BIN" --card plan.RVX --paper kneeboard)" = 0
check "... plan.pdf beside the plan, and it says so" \
    grep -qE "^plan.pdf: 12 channels on 1 page, KNEEBOARD, frequencies in [0-9.]+ pt$" out
check "... no note: the kept data named it" test ! -s err
pdftotext -raw plan.pdf plan.txt
cat >want.txt <<'TXT'
KPAO PALO ALTO
1 118.600 TOWER PAO-TWR
2 125.000 GROUND PAO-GND
3 135.275 ATIS PAO-ATI
KSQL SAN CARLOS
4 119.000 TOWER SQL-TWR
5 121.600 GROUND SQL-GND
KSJC NORMAN Y. MINETA
6 120.100 TOWER SJC-TW1
7 124.000 TOWER SJC-TW2
8 121.700 GROUND SJC-GND
9 126.950 ATIS SJC-ATI
10 118.000 CLEARANCE SJC-CLD
OTHER
11 121.500 GUA RD
12 135.650 NOR CAL
WX
TXT
check "--card: the route's airports in order, named, each channel's service in words" \
    in_order want.txt plan.txt
check "--card: the foot names the file, the date and the airport data's date" \
    grep -qxF "plan.RVX $(date +%F) airport data of 2026-12-01" plan.txt
check "--card: no legend when no mark is used" bash -c "! grep -qE 'lock-out|inhibit' plan.txt"

# A lock-out on one channel: its mark and only its mark in the legend.
printf 'channel,lockout\n4,L\n' >lock.csv
"$BIN" --import lock.csv --into plan.RVX >/dev/null 2>&1
"$BIN" --card plan.RVX --output locked --paper kneeboard >/dev/null 2>&1
check "--output without an extension: .pdf added" test -s locked.pdf
pdftotext -raw locked.pdf locked.txt
check "--card: the mark beside its channel" grep -qxF "4 119.000 TOWER SQL-TWR L" locked.txt
check "--card: the legend of the mark used" grep -qxF "L lock-out" locked.txt

# --- a list named: KOAK's two towers ---
cat >oakland.csv <<'CSV'
"id","airport_ref","airport_ident","type","description","frequency_mhz"
1,5001,"KOAK","TWR","OAKLAND TOWER NORTH",127.2
2,5001,"KOAK","TWR","OAKLAND TOWER SOUTH",118.3
3,5001,"KOAK","GND","OAKLAND GROUND",121.75
CSV
cp "$BUILD/Air_usa.INI" oak.RVX
"$BIN" --import oakland.csv --into oak.RVX --airport KOAK >/dev/null
check "--card --list: exit 0" test "$(rc_of "$BIN" --card oak.RVX --list oakland.csv)" = 0
pdftotext -raw oak.pdf oak.txt
printf '%s\n' "KOAK METROPOLITAN OAKLAND" "2 127.200 TOWER NORTH OAK-TW1" \
    "3 118.300 TOWER SOUTH OAK-TW2" "4 121.750 GROUND OAK-GND" >want.txt
check "--card --list: the towers told apart in words, the name from the kept data" \
    in_order want.txt oak.txt
check "--card --list of a file that is not there: exit 1" \
    test "$(rc_of "$BIN" --card oak.RVX --list nosuch.csv --output none.pdf)" = 1
check "... says so, and writes nothing" \
    bash -c "grep -qxF 'kt4820: nosuch.csv: File not found' '$WORK/err' && test ! -e none.pdf"
check "--card --list of a file of another layout: exit 1" \
    test "$(rc_of "$BIN" --card oak.RVX --list hand.csv --output none.pdf)" = 1
check "... says why" grep -qF "hand.csv: not an airport frequency list" err

# Without the data: today's card and a note.
mv "$AIRPORT_DIR" "$WORK/away"
check "--card without airport data: exit 0" test "$(rc_of "$BIN" --card plan.RVX --output bare.pdf)" = 0
check "... the note says how to get the names" \
    grep -qxF "kt4820: note: no airport data: names need kt4820 --airports update or --list FILE.csv" err
check "... the headings are the comments' codes" bash -c "pdftotext -raw bare.pdf - | grep -qxF PAO"
mv "$WORK/away" "$AIRPORT_DIR"

# --- the print as large as the page allows ---
{
    echo "channel,frequency,comment,lockout"
    for n in $(seq 1 48); do
        printf '%d,%d.%03d,%s-TW%d,\n' "$n" $((118 + n * 150 / 1000)) $((n * 150 % 1000)) \
            "$(echo PAO SQL SJC OAK | cut -d' ' -f$(((n - 1) / 12 + 1)))" $((n % 10))
    done
    echo "49,WX 1,,"
    echo "50,WX 3,,L"
} >fifty.csv
cp "$BUILD/Air_usa.INI" fifty.RVX
"$BIN" --import fifty.csv --into fifty.RVX >/dev/null
check "--card of fifty channels: exit 0" \
    test "$(rc_of "$BIN" --card fifty.RVX --paper kneeboard)" = 0
check "... fifty channels, their headings and the WX channels on one kneeboard page" \
    test "$(pages_of fifty.pdf)" = 1
pdftotext -raw fifty.pdf fifty.txt
check "... every channel on it" test "$(grep -cE '^[0-9]+ ([0-9]{3}\.[0-9]{3}|WX [0-9]+)' fifty.txt)" = 50
check "... fifty channels at 12 pt or more" grep -qE "frequencies in (1[2-9]|2[0-9])(\.5)? pt$" out
head -7 fifty.csv >six.csv
cp "$BUILD/Air_usa.INI" six.RVX
"$BIN" --import six.csv --into six.RVX >/dev/null
"$BIN" --card six.RVX --paper kneeboard >/dev/null 2>&1
big=$(frequency_size six.pdf) small=$(frequency_size fifty.pdf)
check "the frequencies of six channels ($big) larger than those of fifty ($small)" \
    awk -v a="$big" -v b="$small" 'BEGIN { exit !(a > b + 4) }'

# --- to standard output ---
"$BIN" --card plan.RVX --output - >piped.pdf 2>piped.err
"$BIN" --card plan.RVX --output ref.pdf >/dev/null 2>&1
check "--output -: the card on standard output" \
    test "$(pdftotext -raw piped.pdf -)" = "$(pdftotext -raw ref.pdf -)"
check "... what it wrote said on standard error" \
    grep -qE "^standard output: 12 channels on 1 page, A5" piped.err
"$BIN" --card plan.RVX --output /dev/stdout 2>/dev/null | head -c 5 >head.txt
check "--output /dev/stdout into a pipe: the PDF" test "$(cat head.txt)" = "%PDF-"

start_session 80 24 "cd $WORK; $BIN --card plan.RVX --output -; echo EXIT=\$?; sleep 600"
check "--output - on a terminal: refused in words" wait_for "standard output is a terminal"
check "... exit 1" wait_for "EXIT=1"

# --- Print > Card in the full screen ---
rm -f plan.pdf
start_session 80 24 "cd $WORK; KT4820_PRINT_COMMAND=\"tee $WORK/printed.pdf\" $BIN plan.RVX; echo EXIT=\$?; sleep 600"
expect_screen "plan.RVX"
press Escape p
check "Print has a Card item" wait_for "│ Card    │"
press a
check "Print > Card: says the card's name on the status line" \
    wait_for "Card plan.pdf: 12 channels, 1 page"
check "... written beside the plan" test -s plan.pdf
check "... and sent to the printer command, byte for byte" eventually cmp -s printed.pdf plan.pdf
check "... the card of the image, named from the kept data" \
    bash -c "pdftotext -raw plan.pdf - | grep -qxF 'KPAO PALO ALTO'"
press Escape Escape
# A printer command that fails: the error, and the card is there all the same.
rm -f plan.pdf
start_session 80 24 "cd $WORK; KT4820_PRINT_COMMAND=false $BIN plan.RVX; echo EXIT=\$?; sleep 600"
expect_screen "plan.RVX"
press Escape p a
check "a printer that fails: the error on the status line" wait_for "ERROR: Device I/O error"
check "... with the card written all the same" wait_for "plan.pdf written, not printed"
check "... and it is" test -s plan.pdf
press Escape Escape Escape f q
check "the program ends" wait_for "EXIT=0"
# An image in no file, the keys as one burst: NONAME.pdf in the working directory.
press Escape f q
check "the program ends" wait_for "EXIT=0"
mkdir -p sub
start_session 80 24 "cd $WORK/sub; $BIN; echo EXIT=\$?; sleep 600"
expect_screen "NONAME.RVX"
type_text $'\ep'
check "a burst opens Print" wait_for "│ Card    │"
type_text "a"
check "Print > Card of NONAME.RVX: NONAME.pdf" wait_for "Card NONAME.pdf: 1 channel, 1 page"
check "... in the working directory, without a printer command" test -s sub/NONAME.pdf
press Escape Escape Escape f q
check "the program ends" wait_for "EXIT=0"
finish
