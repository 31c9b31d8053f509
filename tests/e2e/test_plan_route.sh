#!/usr/bin/env bash
# Planning from the kept airport data (the Bay Area fixture, kept as
# --airports update keeps it): --plan with a corridor along the route, a new
# plan from the default image, an ident not in the data, --replace; and in
# the full screen at 80 x 24 File > Plan flight, the corridor, a comment
# changed with F2 in the preview, the import.
source "$(dirname "$0")/lib.sh"

FIXTURE="$(cd "$(dirname "$0")/../data/airports" && pwd)"
mkdir -p "$AIRPORT_DIR"
cp "$FIXTURE/airports.csv" "$FIXTURE/airport-frequencies.csv" "$AIRPORT_DIR/"
touch -d "2 days ago" "$AIRPORT_DIR/"*.csv
cd "$WORK" || exit 1

# --- the shell ---
run --plan KPAO ksql KOAK --into new.RVX --corridor 7 --service TWR,GND,ATIS /V40
check "--plan into a file not there: exit 0" rc_is 0
check "... begins with the model's default image, and says so" \
    err_has "new.RVX: a new plan from the default image of the VR-40"
check "... what went in" grep -qxF "15 channels imported into new.RVX: 2-16" out
check "... each airport along the route with its distance" \
    test "$(grep '^along the route: ' out)" = "along the route: KSFO 6.6 nm off KSQL-KOAK
along the route: KHWD 5.1 nm off KSQL-KOAK"
check "... between the airports of its leg, in the order passed" \
    test "$(comments new.RVX)" = "PAO-TWR PAO-GND PAO-ATI SQL-TWR SQL-GND SFO-TWR SFO-GND SFO-ATI HWD-TWR HWD-GND HWD-ATI OAK-TW1 OAK-TW2 OAK-GND OAK-ATI "
check "... a VR-40 image" bash -c "'$BIN' --show new.RVX /V40 | grep -qF 'DUP FREQ.'"

run --plan KPAO KSQL KOAK --into narrow.RVX --corridor 6 --service TWR
check "a narrower corridor leaves KSFO (6.6 nm off) out" \
    test "$(comments narrow.RVX)" = "PAO-TWR SQL-TWR HWD-TWR OAK-TW1 OAK-TW2 "
check "... and says only KHWD" test "$(grep -c '^along the route: ' out)" = 1

cp new.RVX before.RVX
run --plan KPAO KXYZ KOAK --into new.RVX --corridor 7
check "an ident not in the data: exit 1" rc_is 1
check "... said" err_has "kt4820: KXYZ: not in the airport data of $AIRPORT_DIR"
check "... nothing imported" cmp -s new.RVX before.RVX

run --plan KPAO KSQL KOAK --into new.RVX --corridor 7 --service TWR,GND,ATIS --replace
check "--replace with the same plan: nothing changes" \
    bash -c "[ \"\$(cat rc)\" = 0 ] && cmp -s new.RVX before.RVX && grep -qF 'nothing imported into new.RVX; unchanged: 2-16' out"

# --- the full screen ---
cp "$BUILD/Air_usa.INI" flight.RVX
start_program 80 24 "flight.RVX"
expect_screen "flight.RVX"
press Escape f
check "the File menu offers Plan flight" wait_for "│ Plan flight │"
press p
check "Plan flight opens the picker on the kept data" \
    wait_for "AIRPORTS FROM THE AIRPORT DATA OF $(date -d '2 days ago' +%F)"
type_text "kpao ksql koak"
check "the route's rows in the preview" wait_for "OAK-ATI  KOAK ATIS"
press Tab
press_text 7
check "the corridor names the airports along the route" \
    wait_for "Corridor: 7     nm  KSFO 6.6 nm off KSQL-KOAK, KHWD 5.1 nm off KSQL-KOAK"
check "... and the preview each one's distance" wait_for "KHWD TWR     5.1 nm off KSQL-KOAK  HAYWARD TOWER"
press Tab Tab Down F2
check "F2 on a preview row: the comment's rules" wait_for "Comment: A-Z 0-9 - and blank, as ABC-DEF"
press C-u
type_text "PAO-GRD"
press Enter
check "... the comment changed in the preview" wait_for "125.000  PAO-GRD  KPAO GND"
press Enter
check "Enter imports, and says what went along" wait_for "Imported 15 channels; along the route: KSFO 6.6 nm"
check "... the MEMORY table shows them" wait_for "║  3 ║ 125.000 │  >  │ PAO-GRD │"
press Escape f s
expect_screen "FILE: flight.RVX"
press Enter
check "saved" wait_for "Saved flight.RVX"
press Escape f q
check "the program ends" wait_for "EXIT=0"
check "the plan as chosen, in the file" \
    test "$(comments flight.RVX)" = "PAO-TWR PAO-GRD PAO-ATI SQL-TWR SQL-GND SFO-TWR SFO-GND SFO-ATI HWD-TWR HWD-GND HWD-ATI OAK-TW1 OAK-TW2 OAK-GND OAK-ATI "

finish
