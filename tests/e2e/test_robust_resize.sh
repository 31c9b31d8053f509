#!/usr/bin/env bash
# The terminal made 60 x 15, 80 x 24 again and 100 x 30 while a menu, the
# file dialog (name box and list), a cell input, a clone transfer and the
# shell are open: while too small the program says so; once large enough the
# screen is whole (at 80 x 24 exactly as it was, colours and highlight too)
# and what was open goes on.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clone_lib.sh"
source "$(dirname "$0")/robust_lib.sh"

# round_trip WHAT BIG: from 80 x 24 to 60 x 15 and back, then to 100 x 30
# and back. At 100 x 30 the table goes on down to row 29 (where the MEMORY
# table shows channel 22 when BIG is "memory"); the status line is on row 30.
round_trip() {
    local what=$1 big=${2:-} status
    pane_colours >"$WORK/screen.80x24"
    status=$(pane_row 24 | cut -c1-10)
    resize 60 15
    check "$what: too small says so" wait_for "$TOO_SMALL"
    resize 80 24
    check "$what: back at 80 x 24 the screen is as it was" wait_screen "$WORK/screen.80x24"
    resize 100 30
    check "$what: at 100 x 30 the status line is on row 30" wait_row 30 "$status"
    if [ "$big" = memory ]; then
        check "$what: ... and the table fills the rows above it" wait_row 29 " ║ 22 ║"
    fi
    check "$what: ... and row 24 holds no status line" test "$(pane_row 24 | cut -c1-10)" != "$status"
    resize 80 24
    check "$what: back at 80 x 24 again the screen is as it was" wait_screen "$WORK/screen.80x24"
}

start_radio line --gap 100
start_robust_program

# The MEMORY table underneath, the TOP MENU and the File menu over it.
steps Escape s m
expect_screen "[MEMORY ch]"
step Escape "TOP MENU"
step f "│ Load"
round_trip "File menu" memory
check "the menu goes on: Load opens the dialog" step l "FILE: *.RVX"

# The file dialog: its name box, then its list.
round_trip "name box" memory
check "the name box goes on: Enter lists" step Enter "<DIR>"
round_trip "file list" memory
check "the list goes on: Esc back to the name" step Escape "FILE: $WORK/*.RVX"
check "... and Esc leaves the dialog" step Escape "[ ESC ]..Top Menu"

# A FREQUENCY cell input: it keeps what was typed and can be finished.
steps Down 1 1 8
expect_screen "║  2 ║ 118     │"
round_trip "cell input" memory
steps . 5 Enter
check "the cell input is finished and stored" wait_for "║  2 ║ 118.500 │"

# A receive: the too-small message while it goes on, the progress on the new
# last row at 100 x 30, and the receive completes.
n=$(ends)
step Escape "TOP MENU"
step c "PC <- TR"
# The channel typed above is not saved: the read asks first, D lets it go.
step t "The image has changes that are not saved."
step d "Receiving o"
resize 60 15
check "receive: too small says so" wait_for "$TOO_SMALL"
check "... and what the keys do meanwhile" wait_for "Esc stops the read;"
check "... not that Ctrl+C quits, which it does not" sh -c "! tmux -L $SOCKET capture-pane -p -t main | grep -q 'Ctrl+C to quit'"
resize 80 24
check "receive: the progress on row 24 again" wait_row 24 "Receiving oo"
check "receive: the Clone menu over the table" wait_for "│ PC <- TR  │"
resize 100 30
check "receive: the progress on row 30" wait_row 30 "Receiving oo"
check "receive: ... and not on row 24" sh -c "! tmux -L $SOCKET capture-pane -p -t main | sed -n 24p | grep -q Receiving"
check "receive: still running through all of this" test "$(ends)" = "$n"
check "receive: completes" wait_ends $((n + 1)) 10
check "receive: ... as it would have" sh -c "grep ' end ' '$TRACE' | tail -1 | grep -q 'completed (0)'"
check "receive: the status line says so on row 30" wait_row 30 "Read 880 bytes from the radio in "
resize 80 24
check "receive: at 80 x 24 the table and its status line" wait_row 24 "Read 880 bytes from the radio in "
check "... and the table shows channel 16 above it" wait_row 23 " ║ 16 ║"

# A send while the terminal stays too small: it completes all the same.
n=$(ends)
step Escape "TOP MENU"
step c "PC -> TR"
step p "Sending o"
resize 60 15
check "send: too small says so" wait_for "$TOO_SMALL"
check "... and that Ctrl+C and Esc do nothing until the write has ended" wait_for "Ctrl+C and Esc do"
check "send: completes while too small" wait_ends $((n + 1)) 10
check "... after which Ctrl+C quits again" wait_for "or press Ctrl+C to quit."
check "send: ... as it would have" sh -c "grep ' end ' '$TRACE' | tail -1 | grep -q 'completed (0)'"
resize 80 24
check "send: the table and the status line come back" wait_row 24 "Written to the radio in "
check "... the table whole" wait_row 23 " ║ 16 ║"
check "... and usable" step Escape "TOP MENU"
step Escape "[ ESC ]..Top Menu"

# The shell: left at 100 x 30 the program comes back at that size; left too
# small, the message, and Ctrl+C ends the program there.
step Escape "TOP MENU"
step f "│ Load"
step d "$SHELL_PROMPT"
resize 100 30
type_text "exit"
press Enter
check "after the shell at 100 x 30: the status line on row 30" wait_row 30 "NONAME.RVX"
check "... and the table down to row 29" wait_row 29 " ║ 22 ║"
resize 80 24
check "... and at 80 x 24 again" wait_row 24 "NONAME.RVX"
step Escape "TOP MENU"
step f "│ Load"
step d "$SHELL_PROMPT"
resize 60 15
type_text "exit"
press Enter
check "after the shell too small: the message" wait_for "$TOO_SMALL"
press C-c
check "Ctrl+C at the message ends the program" wait_for "EXIT=0"
check "terminal modes as before" terminal_restored

finish
