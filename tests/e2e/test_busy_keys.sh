#!/usr/bin/env bash
# Keys the program will not act on say why: Ctrl+C and Esc during a transfer
# (the status line, for a moment, then the progress again), and Ctrl+C on the
# screen too small to draw in with unsaved changes (the window must be larger
# to save; a second Ctrl+C quits with the changes in a backup). Keys typed
# while a transfer runs are no answers afterwards.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clone_lib.sh"

# A radio at the line rate: a transfer takes its ten seconds.
start_radio line --pace
start_linked_program

# PC -> TR: Ctrl+C, then Esc (with the keys of File > Quit after it, in one
# write), are refused while the write runs to its end.
clone p
check "the write runs" status_starts "Sending o"
tmx send-keys -t main C-c
check "Ctrl+C during a write says why it goes on" \
    status_starts "Ctrl+C refused: a half-written radio has a broken memory"
check "... then the progress again" eventually status_starts "Sending o"
tmx send-keys -t main -l $'\033fq'
check "Esc during a write says why it goes on" \
    status_starts "Esc refused: a half-written radio has a broken memory"
check "the write ends" wait_ends 1 15
check "... completed" grep -q "end completed (0)" "$TRACE"
check "... and says so" wait_for "Written to the radio in " 3
wait_program_idle
check "the keys typed during it did nothing" bash -c "! tmux -L '$SOCKET' capture-pane -p -t main | grep -q 'TOP MENU'"
check "... the program runs on" wait_gone "EXIT=" 1

# PC <- TR: Ctrl+C waits for the read; Esc would stop it.
clone t
check "the read runs" status_starts "Receiving o"
tmx send-keys -t main C-c
check "Ctrl+C during a read says why it goes on" \
    status_starts "Ctrl+C waits for the read to end; Esc stops it"
check "the read ends" wait_ends 2 15
check "... completed" bash -c "grep ' end ' '$TRACE' | tail -1 | grep -q 'completed (0)'"
check "... the program still runs" wait_for "Read 880 bytes from the radio in " 3

# Too small with unsaved changes: Ctrl+C says what it cannot do and what a
# second one does.
press Escape s m
expect_screen "[MEMORY ch]"
press Insert
expect_screen "[modified]"
resize 60 20
expect_screen "or press Ctrl+C to quit."
tmx send-keys -t main C-c
check "Ctrl+C on the too-small screen says the window must be larger to save" \
    wait_for "Make the window larger to save them,"
check "... and where a second Ctrl+C keeps them" wait_for "$BACKUPS"
check "... nothing is written yet" bash -c "! ls '$BACKUPS' | grep -q _unsaved_"
tmx send-keys -t main C-c
expect_screen "EXIT=0"
check "the second Ctrl+C wrote the unsaved backup" bash -c "ls '$BACKUPS' | grep -q '_unsaved_VR30.RVX$'"

stop_all_radios
finish
