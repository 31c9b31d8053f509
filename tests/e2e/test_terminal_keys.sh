#!/usr/bin/env bash
# Keys whose sequences the terminal description does not list: with
# TERM=vt100 (no page, Home, End, Ins or Del keys in its description) and
# with TERM=xterm-256color under tmux (which sends Home and End as ESC [1~ and
# ESC [4~), the page keys, Home, End and Del still act as themselves instead
# of arriving as Esc (opening the TOP MENU, cancelling a dialog), and keys the
# program has no use for (Ctrl+Left, Shift+Up, F12) do nothing at all.
source "$(dirname "$0")/lib.sh"

for setup in "vt100 C" "xterm-256color C.UTF-8"; do
    set -- $setup
    TERM_TYPE=$1 LANG=$2 LC_ALL=$2
    # The frame's glyphs: box characters only in a UTF-8 locale with colours.
    if [ "$1" = vt100 ] || [ "$2" = C ]; then V="|" v="|"; else V="║" v="│"; fi
    start_program 80 24
    expect_screen "NONAME.RVX"
    press Escape s m
    expect_screen "[MEMORY ch]"
    # PgDn makes channel 15 current, Home and End go back to the same cell;
    # Space then steps channel 15 from INHIBIT to a frequency.
    press PageDown End Home Space
    check "$1: PgDn, End and Home move or keep the cell, no menu" \
        wait_for "15 $V 118.000 $v" 3
    check "$1: no TOP MENU opened" wait_gone "TOP MENU" 1
    press PageUp Up Space
    check "$1: PgUp goes back to channel 1" wait_for "$V  1 $V WX    1 $v" 3

    # In the Save box: Home (the first key on the offered name only takes the
    # box), Home, Del, Del, End; keys without a use change nothing.
    press Escape f s
    expect_screen "FILE: NONAME.RVX"
    press Home Home Delete Delete End C-Left S-Up F12
    check "$1: Home and Del edit the name, the box stays open" wait_for "FILE: NAME.RVX " 3
    press Escape
    check "$1: Esc still cancels the box" wait_gone "FILE:" 3
    check "$1: nothing saved" test ! -e "$WORK/NAME.RVX"
    # The stepped channels are not saved: Ctrl+C asks, D lets them go.
    press C-c
    expect_screen "The image has changes that are not saved."
    press d
    expect_screen "EXIT=0"
    check "$1: terminal modes restored" terminal_restored
done

finish
