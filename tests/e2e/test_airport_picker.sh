#!/usr/bin/env bash
# Airports of a flight from the shipped OurAirports list: --service and
# --replace from the shell (the airport's channels updated in place, every
# other channel as it was), and in the full screen at 80 x 24 the picker that
# File > Load opens: idents typed, services toggled, the preview, Esc, Enter
# undone with Ctrl+Z, the question when the radio holds an airport, F1.
source "$(dirname "$0")/lib.sh"

FIXTURE="$(cd "$(dirname "$0")/../data" && pwd)/airport-frequencies.csv"

cd "$WORK" || exit 1
cp "$BUILD/Air_usa.INI" tower.RVX
# A new edition of the list: KSJC's second tower moved, its ATIS gone.
sed -e 's/"SAN JOSE TOWER",124$/"SAN JOSE TOWER",124.1/' -e '/^90004,/d' "$FIXTURE" >edition.csv

# --- the shell ---
check "--service: exit 0" test "$(rc_of "$BIN" --import "$FIXTURE" --into tower.RVX \
    --airport KSFO --airport KSJC --airport KPAO --airport KSQL --service TWR,gnd --service ATIS)" = 0
check "--service: the channels it filled" \
    grep -qxF "12 channels imported into tower.RVX: 2-13 (1 warning)" out
check "--service: the towers, grounds and ATIS of four airports, two towers told apart" \
    test "$(comments tower.RVX)" = "SFO-TWR SFO-GND SFO-ATI SJC-TW1 SJC-TW2 SJC-GND SJC-ATI PAO-TWR PAO-GND PAO-ATI SQL-TWR SQL-GND "
cp tower.RVX four.RVX
"$BIN" --export four.RVX | tr -d '\r' >four.csv

check "without --service every service comes in" \
    test "$(rc_of "$BIN" --import "$FIXTURE" --into "$BUILD/Air_usa.INI" --output sfo.RVX --airport KSFO)" = 0
check "... the clearance too" test "$(comments sfo.RVX)" = "SFO-TWR SFO-GND SFO-ATI SFO-CLD "
check "a service mistyped: exit 0, and said" \
    test "$(rc_of "$BIN" --import "$FIXTURE" --into "$BUILD/Air_usa.INI" --output x.RVX --airport KSQL --service TWE)" = 0
grep -qF "warning: service TWE: not among the services of the airports chosen (TWR, GND, UNIC, AWOS)" err ||
    fail "no warning of the mistyped service: $(cat err)"

check "--replace: exit 0" test "$(rc_of "$BIN" --import edition.csv --into tower.RVX \
    --airport KSJC --service TWR,GND,ATIS --replace)" = 0
check "--replace: what it did" \
    grep -qxF "1 channel imported into tower.RVX: 6; in place: 6; unused now: 8; unchanged: 5, 7 (1 warning)" out
"$BIN" --export tower.RVX | tr -d '\r' >replaced.csv
check "--replace: KSJC's second tower updated where it stands" grep -qxF "6,124.100,>,SJC-TW2,," replaced.csv
check "--replace: its ATIS now unused" grep -qxF "8,INHIBIT,,,," replaced.csv
check "--replace: every other channel as it was" \
    test "$(diff four.csv replaced.csv | grep -c '^[<>]')" = 4
check "--replace again: nothing changes" \
    bash -c "cp tower.RVX again.RVX && '$BIN' --import edition.csv --into again.RVX --airport KSJC \
        --service TWR,GND --replace >/dev/null && cmp -s tower.RVX again.RVX"
check "--replace without --airport: exit 2" \
    test "$(rc_of "$BIN" --import edition.csv --into tower.RVX --replace)" = 2
grep -qF "kt4820: --replace needs --airport IDENT" err || fail "no usage error: $(cat err)"
printf 'frequency,comment\n121.5,TWR\n' >plain.csv
check "--service of a list that is not an airport list: exit 1" \
    test "$(rc_of "$BIN" --import plain.csv --into tower.RVX --service TWR)" = 1
grep -qF "not an OurAirports frequency list" err || fail "no error: $(cat err)"
check "--help names --service and --replace" \
    bash -c "'$BIN' --help | grep -qF -- '[--service TYPE,...] [--replace]'"

# --- the full screen, 80 x 24 ---
cp "$FIXTURE" airports.csv
cp "$BUILD/Air_usa.INI" plan.RVX
start_program 80 24 "plan.RVX"
expect_screen "plan.RVX"
load_list() { # load_list NAME: File > Load of NAME
    press Escape f l
    expect_screen "FILE: *.RVX"
    press BSpace BSpace BSpace BSpace BSpace
    press_text "$1"
    press Enter
}
load_list airports.csv
check "Load of an airport list opens the picker" wait_for "AIRPORTS FROM airports.csv"
check "... which asks for the idents" wait_for "Type the idents of the airports, blanks between them"
press_text "ksfo ksjc kpao ksql kxyz"
check "an ident not in the list is said at once" wait_for "Not in the list: KXYZ"
press BSpace BSpace BSpace BSpace BSpace
check "the services of the four airports, with their counts" \
    wait_for "Services: [x]TWR 6  [x]GND 4  [x]ATIS 3  [ ]CLD 2  [ ]CTAF 1  [ ]UNIC 1"
check "the preview: each row with its channel" wait_for "    6  124.000  SJC-TW2  KSJC TWR     SAN JOSE TOWER"
check "the summary" wait_for "12 go in, 1 skipped; 37 channels left unused"
press Tab Right Right Right Space
check "CLD toggled on: the clearances in the preview" wait_for "   10  118.000  SJC-CLD  KSJC CLD"
check "... and counted" wait_for "14 go in, 1 skipped; 35 channels left unused"
press Space
check "CLD off again" wait_for "12 go in, 1 skipped; 37 channels left unused"
press F1
check "F1 names the keys" wait_for "KEYS OF THE AIRPORT LIST"
press x
check "a key closes the keys" wait_gone "KEYS OF THE AIRPORT LIST"
press Escape
check "Esc leaves the picker" wait_for "Nothing imported from airports.csv"
press Down
unmodified() { pane | tail -1 | grep -q "^plan.RVX  "; }
check "... and the image as it was (not [modified])" unmodified

load_list airports.csv
press_text "ksfo ksjc kpao ksql"
check "typed again" wait_for "12 go in, 1 skipped"
press Enter
check "Enter imports" wait_for "Imported 12 channels from airports.csv"
check "... and shows the channels" wait_for "  6 ║ 124.000 │  >  │ SJC-TW2 │"
check "... the last of them" wait_for " 13 ║ 121.600 │  >  │ SQL-GND │"
press C-z
check "Ctrl+Z takes the whole import back" wait_for "  6 ║ INHIBIT │"
check "... down to the first channel imported" wait_for "  2 ║ INHIBIT │"
press C-y
check "Ctrl+Y makes it again" wait_for "  6 ║ 124.000 │  >  │ SJC-TW2 │"

load_list edition.csv
press_text "KSJC"
check "the radio holds KSJC: said" wait_for "In the radio: SJC 4"
press Enter
check "Enter asks: replace or add" wait_for "Replace the airports' channels in place (R), or add beside them (A)?"
press r
check "replace: the preview shows the channel in place" wait_for "in place of 124.000 SJC-TW2"
check "... and the one that becomes unused" wait_for "    8  126.950  SJC-ATI               becomes unused"
press Enter
check "replaced in place" wait_for "Imported 1 channel, 1 in place, 1 unused now"
check "... channel 6 updated where it stands" wait_for "  6 ║ 124.100 │  >  │ SJC-TW2 │"
check "... channel 8 unused" wait_for "  8 ║ INHIBIT │"
check "... channel 9 as it was" wait_for "  9 ║ 118.600 │  >  │ PAO-TWR │"
press Escape f s
expect_screen "FILE: plan.RVX"
press BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
press_text "after.csv"
press Enter
check "the image saved as a list" wait_for "Exported the channels to after.csv"
tr -d '\r' <after.csv >after.txt
check "the full screen replaced as the command line does" cmp -s after.txt replaced.csv
press Escape f q
expect_screen "not saved"
press d
expect_screen "EXIT=0"
check "the terminal restored" terminal_restored
finish
