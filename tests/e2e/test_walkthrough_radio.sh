#!/usr/bin/env bash
# The README's first use, step 6, as a new user meets it: read the simulated
# radio into the program (the progress bar, then the tables rebuilt from the
# radio's memory), write the image back, and Ctrl+C during the write not
# ending it; with TERM=xterm-256color in a UTF-8 locale and with TERM=vt100
# in the C locale. Then the demo as the README starts it (make demo runs
# kt4820-radio --demo): the paced radio and the program together, a read
# begun and stopped with Esc, and Ctrl+C ending the demo. (The radio runs
# unpaced in the first part, so that the test is quick; --gap keeps the bar
# in view.)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clone_lib.sh"
source "$(dirname "$0")/walkthrough_lib.sh"
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)

bar_is_27() { # bar_is_27 WORD: the status line shows WORD and a bar of 27 places
    [[ "$(status_row)" =~ ^$1\ (o*)(\.*)\ +KT-4820 ]] &&
        [ $((${#BASH_REMATCH[1]} + ${#BASH_REMATCH[2]})) = 27 ]
}

for setup in "xterm-256color C.UTF-8" "vt100 C"; do
    terminal $setup
    rm -f "$TRACE" "$WORK/stored.RVX"
    start_radio line --image "$IMAGE_V" --store "$WORK/stored.RVX" --gap 15
    start_linked_program
    check "$WHERE: the program starts on the default image" wait_for "$(frame "║ RxEDGE L|U [MHz]│ [118.000]  │ [136.975]  ║")"

    # PC <- TR: "Receiving " and the bar, then the tables from the radio.
    key Escape "TOP MENU"
    key c "PC <- TR"
    key t "Receiving o"
    check "$WHERE: the bar has 27 places" bar_is_27 Receiving
    check "$WHERE: the read ends" wait_ends 1 10
    check "$WHERE: ... complete" bash -c "grep ' end ' '$TRACE' | tail -1 | grep -q 'completed (0).*after 55 blocks'"
    check "$WHERE: the status line confirms the read" wait_for "Read 880 bytes from the radio in "
    check "$WHERE: COMMON rebuilt from the radio's memory" \
        wait_for "$(frame "║ RxEDGE L|U [MHz]│ [108.000]  │ [136.975]  ║")"
    check "$WHERE: ... and no menu left open" wait_gone "PC <- TR"
    key Escape "TOP MENU"
    key s "Memory  ch"
    key m "[MEMORY ch]"
    check "$WHERE: the radio's channels, with their names" \
        test "$(pane_row 8)" = " $(frame "║  1 ║ 118.025 │  >  │ CH0 1   │     │     ║")"
    check "$WHERE: ... every one of them" wait_for "$(frame "║ 16 ║ 118.400 │  >  │ CH1 6   │")"

    # PC -> TR: "Sending " and the bar; Ctrl+C does not cut the write short.
    key Escape "TOP MENU"
    key c "PC -> TR"
    key p "Sending o"
    check "$WHERE: the bar has 27 places" bar_is_27 Sending
    send C-c
    check "$WHERE: the write ends" wait_ends 2 10
    check "$WHERE: ... complete, Ctrl+C or not" bash -c "grep ' end ' '$TRACE' | tail -1 | grep -q 'completed (0)'"
    check "$WHERE: the radio wrote what it stored" wait_stored line "$WORK/stored.RVX"
    check "$WHERE: the radio got back what it sent, byte for byte" cmp -s "$WORK/stored.RVX" "$IMAGE_V"
    check "$WHERE: the program still runs, and confirms the write" wait_for "Written to the radio in "
    key C-c "EXIT=0"
    stop_radio line
done

# The demo in a terminal of 80 x 24, as make demo runs it. It makes its
# link's directory in TMPDIR, here inside the test's own.
terminal xterm-256color C.UTF-8
mkdir -p "$WORK/tmp"
start_session 80 24 "cd $WORK; TMPDIR=$WORK/tmp $RADIO --demo; echo DEMO-EXIT=\$?; sleep 600"
check "demo: the program comes up" wait_for "NONAME.RVX" 8
demo_radio=$(pgrep -P "$(tmx display -p -t main '#{pane_pid}')" -x kt4820-radio)
check "demo: the radio runs the program" test -n "$demo_radio"
key Escape "TOP MENU"
key c "PC <- TR"
key t "Receiving o" 5
send Escape
check "demo: Esc stops the read" wait_for "ERROR: Clone terminated" 5
key x "NONAME.RVX"
send C-c
check "demo: Ctrl+C ends the demo" wait_for "DEMO-EXIT=0" 5
check "demo: its radio is gone with it" eventually bash -c "! kill -0 '$demo_radio' 2>/dev/null"
check "demo: ... and its link" test -z "$(ls -A "$WORK/tmp")"

finish
