#!/usr/bin/env bash
# Channel lists: --export, --import and --airport from the shell with their
# exit codes and files; in the full screen, Save as list.csv, Load of an
# edited copy, and a bad file that shows its errors and changes nothing.
source "$(dirname "$0")/lib.sh"

FIXTURE="$(cd "$(dirname "$0")/../data" && pwd)/airport-frequencies.csv"
wait_for_file() { # FILE: true once it exists (within 5 s)
    local i
    for ((i = 0; i < 100; i++)); do
        [ -e "$1" ] && return 0
        sleep 0.05
    done
    return 1
}

cd "$WORK" || exit 1
cp "$BUILD/Air_usa.INI" tower.RVX
cp tower.RVX original.RVX

# --- the shell ---
check "--export: exit 0" test "$(rc_of "$BIN" --export tower.RVX)" = 0
check "--export: the header line first" test "$(head -1 out)" = $'channel,frequency,display,comment,lockout,tx_inhibit\r'
check "--export: 50 channels" test "$(wc -l <out)" = 51
check "--export --output: exit 0" test "$(rc_of "$BIN" /V40 --export tower --output v40.csv)" = 0
check "--export --output: nothing on standard output" test ! -s out
check "--export /V40: the duplex column" grep -q "^channel,.*,duplex_frequency" v40.csv

sed 's/^5,INHIBIT,,,,/5,121.500,>,TWR-ONE,L,/' v40.csv >edited40.csv
check "--import: exit 0" test "$(rc_of "$BIN" /V40 --import edited40.csv --into tower --output new.RVX)" = 0
check "--import: the channels on standard output" grep -qF "50 channels imported into new.RVX: 1-50" out
check "--import --output: FILE as it was" cmp -s tower.RVX original.RVX
"$BIN" /V40 --export new.RVX >back.csv
check "--import: exported again, the same list" cmp -s back.csv edited40.csv

printf 'frequency,comment\n121.51,TWR\n137.000,APP\n' >bad.csv
check "--import of a bad list: exit 1" test "$(rc_of "$BIN" --import bad.csv --into tower)" = 1
check "--import of a bad list: each error on a line" \
    test "$(cat err)" = "bad.csv: line 2, frequency 121.51: not on the 25 kHz steps (121.500 or 121.525?)
bad.csv: line 3, frequency 137.000: above the receive band edge 136.975"
check "--import of a bad list: the file unchanged" cmp -s tower.RVX original.RVX

check "--airport: exit 0" test "$(rc_of "$BIN" --import "$FIXTURE" --into tower --airport KSFO --airport EGLL)" = 0
check "--airport: the skipped 8.33 kHz row named" \
    grep -qF "118.505 (EGLL TWR): not on the 25 kHz steps (118.500 or 118.525?), skipped" err
"$BIN" --export tower >airports.csv
check "--airport: imported into FILE itself" grep -qF "2,120.500,>,SFO-TWR,," airports.csv
cp tower.RVX airports.RVX
check "--airport again: exit 0" test "$(rc_of "$BIN" --import "$FIXTURE" --into tower --airport EGLL)" = 0
check "--airport again: no channel added, the rows counted" \
    test "$(cat out)" = "nothing imported into tower.RVX (3 warnings)"
check "--airport again: each row already there named" \
    grep -qF "line 8, frequency_mhz 121.9 (EGLL GND): the same frequency and comment are already channel 6, skipped" err
check "--airport again: the file as it was" cmp -s tower.RVX airports.RVX

# What is stored other than the list gives it is said; faulty files refused.
printf 'frequency,comment\r\n135.27,GUARD\r\n' >reshaped.csv
check "--import of a reshaped comment: exit 0" \
    test "$(rc_of "$BIN" --import reshaped.csv --into tower --output reshaped.RVX)" = 0
check "--import of a reshaped comment: each note on standard error" \
    test "$(cat err)" = "reshaped.csv: warning: line 2, frequency 135.27: read as 135.275
reshaped.csv: warning: line 2, comment GUARD: stored as GUA RD"
check "--import of a reshaped comment: the warnings counted" grep -qF "(2 warnings)" out
DATA="$(cd "$(dirname "$0")/../data/csv" && pwd)"
check "--import of an unclosed quote: exit 1" \
    test "$(rc_of "$BIN" --import "$DATA/unclosed-quote.csv" --into tower)" = 1
check "--import of an unclosed quote: the line it opens on" \
    test "$(cat err)" = "$DATA/unclosed-quote.csv: line 2: the quote that opens a field here is never closed"
check "--import of Excel's Unicode text: exit 0" \
    test "$(rc_of "$BIN" --import "$DATA/excel-unicode.csv" --into tower --output unicode.RVX)" = 0
"$BIN" --export unicode.RVX >unicode.csv
check "--import of Excel's Unicode text: its channels" \
    grep -qF $'2,121.500,>,TWR-ONE,,\r\n3,135.275,>,GUA RD,,\r\n4,118.300,>,APP,,' <(tr -d '\n' <unicode.csv | sed 's/\r/\r\n/g')
check "tower.RVX still as it was" cmp -s tower.RVX airports.RVX
check "--airport of an airport not in the file: exit 1" \
    test "$(rc_of "$BIN" --import "$FIXTURE" --into tower --airport KJFK)" = 1
check "bad command line: exit 2 and the usage" test "$(rc_of "$BIN" --import bad.csv)" = 2
grep -qF "usage:" err && grep -qF "kt4820 --import LIST.csv --into FILE.RVX" err || fail "no usage: $(cat err)"
check "a missing clone file: exit 1" test "$(rc_of "$BIN" --export nothere.RVX)" = 1
grep -qF "nothere.RVX: File not found" err || fail "missing file: $(cat err)"

# --- the full screen ---
start_program 80 24 ""
wait_for "KT-4820(FOR VR-30)" || fail "the program did not start"
press Escape f s
expect_screen "FILE: NONAME.RVX"
press_text "list.csv"
press Enter
check "Save as list.csv writes the list" wait_for_file list.csv
check "... and says it exported the channels" wait_for "Exported the channels to list.csv"
press Right
check "the current name stays NONAME.RVX" wait_for "NONAME.RVX"
check "the list is the exported one" cmp -s list.csv <("$BIN" --export "$BUILD/Air_usa.INI")

sed 's/^5,INHIBIT,,,,/5,121.500,>,TWR-ONE,L,/; s/^6,INHIBIT,/6,WX 3,/' list.csv >edited.csv
press Escape f l
expect_screen "FILE: *.RVX"
press BSpace BSpace BSpace BSpace BSpace
press_text "edited.csv"
press Enter
check "Load shows the MEMORY table" wait_for "[MEMORY ch]"
check "channel 5 imported" wait_for "  5 ║ 121.500 │  >  │ TWR-ONE │  L  │"
check "channel 6 imported" wait_for "  6 ║ WX    3 │"
check "... and the status line says so" wait_for "Imported 50 channels from edited.csv"

sed 's/^7,INHIBIT,/7,121.51,/; s/^9,INHIBIT,/9,137.000,/' list.csv >broken.csv
press Escape f l
press BSpace BSpace BSpace BSpace BSpace
press_text "broken.csv"
press Enter
check "a bad file: the box of errors" wait_for "NOT IMPORTED: 2 errors"
check "a bad file: the second error in the box" wait_for "line 10, frequency 137.000: above the receive band edge 136.975"
check "a bad file: the first error on the status line, cut at a word with ..." \
    wait_for "2 ERRORS: line 8, frequency 121.51: not on the 25 kHz...  "
press x
check "the box closes" wait_gone "NOT IMPORTED"
check "the MEMORY table unchanged" wait_for "  5 ║ 121.500 │  >  │ TWR-ONE │  L  │"
pane | grep -qF "  7 ║ INHIBIT │" || fail "channel 7 changed"
press Escape f s
press_text "after.csv"
press Enter
check "the image unchanged by the bad file" wait_for_file after.csv
check "... byte for byte the edited list" cmp -s after.csv edited.csv
press Escape f q
check "Quit asks about the imported channels" wait_for "not saved"
press d
check "the program ends" wait_for "EXIT=0"
finish
