#!/usr/bin/env bash
# The README's first use, steps 4, 5, 7 and 8, as a new user meets them:
# save the edited image as tower.RVX, load it back through the file list
# (walking into a directory and out again), print the table, leave for the
# shell and come back, and end with Ctrl+C. At 80 x 24 with
# TERM=xterm-256color in a UTF-8 locale and with TERM=vt100 in the C locale.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/walkthrough_lib.sh"

# The rows of the list that show tower.RVX, "..", sub and the two drives.
list_rows() {
    local item rows=()
    for item in "tower   .RVX" "..             <DIR>" "sub            <DIR>" "[-/-]" "[-~-]"; do
        rows+=("$(pane | grep -n -F -- "$item" | head -1 | cut -d: -f1)")
    done
    echo "${rows[*]}"
}

for setup in "xterm-256color C.UTF-8" "vt100 C"; do
    terminal $setup
    rm -rf "${WORK:?}"/*
    mkdir "$WORK/sub"
    start_session 80 24 "cd $WORK; stty -g > $WORK/stty.before; \
        env SHELL=/bin/sh KT4820_PRINT_COMMAND=\"tee $WORK/printed.txt\" $BIN; \
        s=\$?; stty -g > $WORK/stty.after; echo EXIT=\$s; sleep 600"
    expect_screen "NONAME.RVX"

    # An edit to save: channel 2 at 121.500 MHz.
    key Escape "TOP MENU"
    key s "Memory  ch"
    key m "[MEMORY ch]"
    key_at Down 9 INHIBIT
    type_seen "121.5" "$(frame "║  2 ║ ")%s"
    key Enter "$(frame "║  2 ║ 121.500 │")"

    # 4. Save: the first key replaces the offered name; .RVX is added.
    key Escape "TOP MENU"
    key f "Quit"
    key s "FILE: NONAME.RVX"
    type_seen "tower" "FILE: %s "
    send Enter
    check "$WHERE: the status line confirms the save" \
        wait_for "Saved tower.RVX$(printf '%46s' '')KT-4820(FOR VR-30)"
    check "$WHERE: tower.RVX is in the directory the program started in" test -f "$WORK/tower.RVX"
    check "$WHERE: ... a clone file of 56 lines" test "$(wc -l <"$WORK/tower.RVX")" = 56 -a \
        "$(head -1 "$WORK/tower.RVX" | tr -d '\r')" = 15410001
    check "$WHERE: ... holding channel 2 at 121.500 MHz" test "$(sed -n 4p "$WORK/tower.RVX" | cut -c11-16)" = 121500

    # Change channel 2 (Space steps it to WX 1) so that loading shows.
    key Space "$(frame "║  2 ║ WX    1 │")"

    # 5. Load: Enter lists the files, "..", the directories and the two
    # places to jump to; into sub and out again, then pick tower.RVX.
    key Escape "TOP MENU"
    key f "Quit"
    key l "FILE: *.RVX"
    key Enter "[-~-]"
    check "$WHERE: the list: tower.RVX, .., sub, [-/-], [-~-]" test "$(list_rows)" = "6 7 8 9 10"
    key_at Down 7
    key_at Down 8
    key_gone Enter "tower   .RVX"
    check "$WHERE: sub lists .. first" bash -c "tmux -L $SOCKET capture-pane -p -t main | sed -n 6p | grep -qF '..             <DIR>'"
    key Enter "tower   .RVX"
    key Enter "FILE: $(printf '%s' "$WORK/tower.RVX" | tail -c 36)"
    key Enter "The image has changes that are not saved."
    send d
    check "$WHERE: loaded: its path on the status line" wait_for "$WORK/tower.RVX "
    check "$WHERE: loaded: channel 2 at 121.500 MHz again" wait_for "$(frame "║  2 ║ 121.500 │")"

    # 7. Print: the whole table to the print command; the Print menu stays
    # open until Esc.
    key Escape "TOP MENU"
    key p " Current "
    send c
    check "$WHERE: the printed table arrived" \
        bash -c "for i in \$(seq 60); do [ \"\$(wc -l <'$WORK/printed.txt' 2>/dev/null)\" = 56 ] && exit 0; sleep 0.05; done; exit 1"
    check "$WHERE: ... from its top border" test "$(head -1 "$WORK/printed.txt")" = "+[MEMORY ch]---+-----+---------+-----+-----+"
    check "$WHERE: ... to channel 50, below the window" grep -qF "| 50 | INHIBIT |  -  | [BLANK] |     |     |" "$WORK/printed.txt"
    check "$WHERE: ... with channel 2" grep -qF "|  2 | 121.500 |  -  | [BLANK] |     |     |" "$WORK/printed.txt"
    check "$WHERE: the Print menu still open" wait_for " Current "
    # Keys typed before the program waits again are not taken: let the
    # printer command end and the program come back to its key wait.
    check "$WHERE: the printer command has ended" \
        bash -c "for i in \$(seq 60); do pgrep -f '^tee $WORK/printed.txt' >/dev/null || exit 0; sleep 0.05; done; exit 1"
    check "$WHERE: the program waits for a key again" wait_program_idle
    key_gone Escape " Current "
    key_gone Escape "TOP MENU"

    # 8. The shell and back: the same screen; then Ctrl+C ends the program.
    key Escape "TOP MENU"
    key f "Quit"
    key_gone d "[MEMORY ch]"
    tmx send-keys -t main "echo IN-THE-SHELL" Enter
    check "$WHERE: the shell runs" wait_for "IN-THE-SHELL"
    tmx send-keys -t main "exit" Enter
    check "$WHERE: back on the same screen" wait_for "$(frame "║  2 ║ 121.500 │")"
    check "$WHERE: ... with its status line" wait_for "$WORK/tower.RVX "
    key C-c "EXIT=0"
    check "$WHERE: terminal modes restored" terminal_restored
done

finish
