#!/usr/bin/env bash
# Faults the program must survive without losing the user's data or the
# terminal: fatal signals, a save past the file size limit, saving under a
# long path, a partly loadable clone file, a printer command that takes long.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/robust_lib.sh"
TITLE="KT-4820(FOR VR-30)"

# Catchable signals whose default ends the program: as SIGTERM, the unsaved
# changes are kept as a backup, the terminal comes back and the signal ends
# the program.
for sig in QUIT USR1 USR2 ALRM PIPE XCPU RTMIN+1; do
    rm -rf "$BACKUPS"
    start_program 80 24
    expect_screen "NONAME.RVX"
    press Escape s m Down
    press_text 121.5
    press Enter
    expect_screen "NONAME.RVX [modified]"
    press Escape
    expect_screen "TOP MENU"
    check "SIG$sig: the program ends" end_by "$sig"
    check "SIG$sig: ended by it" test "$(exit_status)" = "$((128 + $(kill -l "$sig")))"
    check "SIG$sig: the unsaved changes kept as a backup" \
        sh -c "ls '$BACKUPS'/*_unsaved_VR30.RVX >/dev/null 2>&1"
    check "SIG$sig: terminal modes as before" terminal_restored
    check "SIG$sig: normal screen, cursor and keypad" terminal_modes_normal
done

# ulimit -f 1: the save fails with a message, the old file and the program stay.
cp "$BUILD/Air_usa.INI" "$WORK/old.RVX"
cp "$WORK/old.RVX" "$WORK/old.copy"
start_session 80 24 "cd $WORK; stty -g > $WORK/stty.before; ulimit -f 1; $BIN old.RVX; \
    echo EXIT=\$?; stty -g > $WORK/stty.after; sleep 600"
expect_screen "old.RVX"
step Escape "TOP MENU" && step f "│ Save" && step s "FILE:" && step Enter "ERROR"
expect_screen "ERROR: Disk full"
check "ulimit -f: the old file as it was" cmp -s "$WORK/old.RVX" "$WORK/old.copy"
check "ulimit -f: no temporary file left" sh -c "! ls -A '$WORK' | grep -q '^\\.kt4820'"
press Escape f q
expect_screen "EXIT=0"
check "ulimit -f: the program lived on and gave the terminal back" terminal_restored

# A clone file that ends after block 10 loads, and says so.
head -n 11 "$BUILD/Air_usa.INI" >"$WORK/tower.RVX"
start_program 80 24 "tower.RVX"
expect_screen "tower.RVX: 10 of 55 blocks; the rest kept from before"
press Escape
check "the notice goes at the next key" wait_for "TOP MENU"
check "... and the file name is back, marked as a change" wait_row 24 "tower.RVX [modified] "
press f q
check "... so Quit asks first" wait_for "The image has changes that are not saved."
press d
expect_screen "EXIT=0"

# Saving under 100- and 250-character paths writes that file, nothing else.
# What the tree holds: every name, and each file's size and time but the
# saved one's.
tree() { find "$1" ! -name tower.RVX \( -type d -printf '%p/\n' -o -printf '%p %s %T@\n' \) | sort; }
for length in 100 250; do
    dir="$WORK/long$length"
    sub="$dir/club-field-day"
    while [ "${#sub}" -lt $((length - 10)) ]; do sub="$sub/abcdefghi"; done
    sub=${sub:0:$((length - 10))}
    mkdir -p "$sub"
    path="$sub/tower.RVX"
    check "path of $length characters" test "${#path}" = "$length"
    cp "$BUILD/Air_usa.INI" "$path"
    tree "$dir" >"$WORK/tree.before"
    start_program 80 24 "$path"
    expect_screen "$TITLE"
    step Escape "TOP MENU" && step s "Memory" && step m "[MEMORY ch]"
    steps Down 1 2 1 . 5 && press Enter
    expect_screen "121.500"
    step Escape "TOP MENU" && step f "│ Save" && step s "FILE:"
    check "$length: the field shows the end of the name" wait_for "/tower.RVX"
    step Enter "[MEMORY ch]"
    press Escape f q
    expect_screen "EXIT=0"
    check "$length: the loaded file is a whole clone file" sh -c \
        "[ \$(wc -l < '$path') = 56 ] && head -c 8 '$path' | grep -q 15410001"
    check "$length: ... and differs from the image it came from" sh -c "! cmp -s '$path' '$BUILD/Air_usa.INI'"
    tree "$dir" >"$WORK/tree.after"
    check "$length: nothing else in the tree changed" cmp -s "$WORK/tree.before" "$WORK/tree.after"
done

# A printer command that takes long: Printing ..., Esc stops the wait.
start_session 80 24 "cd $WORK; KT4820_PRINT_COMMAND=\"sleep 30\" $BIN; echo EXIT=\$?; sleep 600"
expect_screen "NONAME.RVX"
step Escape "TOP MENU" && step p "Current" && step c "Printing ..."
pid=$(program_pid)
child=$(pgrep -P "$pid")
check "a printer command runs" test -n "$child"
press Escape
expect_screen "ERROR: Device timeout" 2
check "the printer command is ended" sh -c "! kill -0 $child 2>/dev/null"
press C-c
expect_screen "EXIT=0"

# A failing printer command's first line of standard error follows the error.
printf '#!/bin/sh\ncat >/dev/null\necho "lp: no default destination" >&2\necho more >&2\nexit 1\n' >"$WORK/printer"
chmod +x "$WORK/printer"
start_session 80 24 "cd $WORK; KT4820_PRINT_COMMAND=$WORK/printer $BIN; echo EXIT=\$?; sleep 600"
expect_screen "NONAME.RVX"
step Escape "TOP MENU" && step p "Current" && step c "ERROR"
expect_screen "ERROR: Device I/O error: lp: no default destination"
press C-c
expect_screen "EXIT=0"

finish
