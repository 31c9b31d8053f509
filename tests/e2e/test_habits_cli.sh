#!/usr/bin/env bash
# What a user types on the command line from habit: a list named as a file
# is loaded as File > Load loads it (in a terminal of 80 x 24, keys one at a
# time and as a burst), --import into a file not there yet starts a new
# plan, a bad switch names itself, -v gives the version, and a wrong option
# points to --help instead of printing all of it.
source "$(dirname "$0")/lib.sh"

status_has() { pane_row 24 | grep -qF -- "$1"; }
cp "$(dirname "$0")/../data/airport-frequencies.csv" "$WORK/bay-frequencies.csv"
cd "$WORK" || exit 1
printf 'frequency,comment\n121.500,TWR-ONE\n122.800,UNI-COM\n' >"$WORK/mine.CSV"

# An airport list opens the picker over the default image; typed one key at
# a time, its rows go in.
start_program 80 24 "bay-frequencies.csv"
check "an airport list named on the command line opens the picker" \
    wait_for "AIRPORTS FROM bay-frequencies.csv" 5
check "... not the clone file error" bash -c "! tmux -L $SOCKET capture-pane -p -t main | grep -q 'Illegal format'"
press_text KSFO
check "... the airport typed" wait_for "120.500  SFO-TWR"
press Enter
check "... Enter imports it" eventually status_has "Imported 3 channels from bay-frequencies.csv"
check "... into the MEMORY table" wait_for "║  2 ║ 120.500 │  >  │ SFO-TWR"
press Right
check "... the image changed, the file still NONAME.RVX" eventually status_has "NONAME.RVX [modified]"
press C-z
check "... one undo step takes it back" wait_for "║  2 ║ INHIBIT"
check "... to the default image" eventually status_has "NONAME.RVX "
press C-c
expect_screen "EXIT=0"

# The same as a burst: the idents and Enter at once.
start_program 80 24 "bay-frequencies.csv"
wait_for "AIRPORTS FROM bay-frequencies.csv" 5
type_text $'KPAO\r'
check "a burst into the picker: imported" wait_for "Imported" 5
check "... the airport's tower" wait_for "PAO-TWR"
press C-c
wait_for "discard them" 2 && press d
expect_screen "EXIT=0"

# A list of channels (any case of .csv) goes over the VR-40's default image
# as one undo step; a bad one changes nothing and says why.
start_program 80 24 "/V40 mine.CSV"
check "a channel list named on the command line is imported" \
    wait_for "Imported 2 channels from mine.CSV" 5
check "... over the VR-40's default image" wait_for "║  3 ║ 122.800 │  >  │ UNI-COM │     │     │ SIMPLEX ║"
type_text $'\x1a'
check "... one undo step (a burst's Ctrl+Z)" wait_for "║  3 ║ INHIBIT"
press C-c
expect_screen "EXIT=0"
start_program 80 24 "nosuch.csv"
check "a list that is not there is named" wait_for "ERROR: File not found: nosuch.csv" 5
press C-c
expect_screen "EXIT=0"

# --import into a file not there yet: the default image of the model and
# region given, said on standard error; the same list into it again finds
# the file there.
run --import mine.CSV --into new.RVX /V40 /OTHER
check "--import into a new file: exit 0" rc_is 0
check "... said on standard error" \
    test "$(cat "$WORK/err")" = "new.RVX: a new plan from the default image of the VR-40"
check "... the channels went in" grep -qF "2 channels imported into new.RVX: 2-3" "$WORK/out"
"$BIN" --diff "$BUILD/Air_othr.INI" new.RVX /V40 >"$WORK/diff"
check "... over the default image of the region given (/OTHER)" \
    test "$(grep -c '^channel [23] ' "$WORK/diff")" = "$(wc -l <"$WORK/diff")"
run --import mine.CSV --into new.RVX /V40
check "... an existing file is not begun again" bash -c "! grep -q 'a new plan' '$WORK/err'"
run --import nosuch.csv --into other.RVX
check "--import of a list that is not there: the list named, no new file" \
    bash -c "[ \"\$(cat '$WORK/err')\" = 'kt4820: nosuch.csv: File not found' ] && [ ! -e '$WORK/other.RVX' ]"

# A bad switch names itself and what is allowed, then the usage line as it
# always was.
usage=" usage: kt4820 /EXPERT /OTHER [/USA] [userfile[.RVX]]"
allowed="(/V30 /V40 /EXPERT /USA /OTHER; kt4820 --help lists the modes)"
while IFS='|' read -r args first; do
    out=$("$BIN" $args 2>&1 </dev/null)
    code=$?
    check "'$args': status 2, the word named, then the usage line" \
        test "$code" = 2 -a "$out" = "kt4820: $first $allowed"$'\n'"$usage"
done <<'CASES'
/V50|/V50: not a switch
/V40 /V30|/V30: a second model switch after /V40
-x tower.RVX|-x: not a switch
CASES
version=$("$BIN" --version)
for v in -v -V; do
    check "$v: the version, as --version" test "$("$BIN" $v 2>&1)" = "$version"
done

# A wrong option: the error and where to look, not the usage of every mode.
run --frobnicate
check "--frobnicate: status 2" rc_is 2
check "... the error and --help as the place to look" test "$(cat "$WORK/err")" = \
    "kt4820: The following argument was not expected: --frobnicate"$'\n'"kt4820 --help lists the modes and their options"
run --help
check "--help keeps the whole usage" test "$(wc -l <"$WORK/out")" -gt 30
run --read x.RVX --frobnicate
check "a wrong option with a mode: that mode's usage" \
    bash -c "grep -qF 'kt4820 --read OUT.RVX|DIR' '$WORK/err' && ! grep -qF -- '--write IN.RVX' '$WORK/err'"

finish
