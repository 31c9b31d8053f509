#!/usr/bin/env bash
# Keys that reach the program in one write, as over a slow link or from a
# terminal without bracketed paste: all of them are taken, in order, in menus,
# cells and the file name box. Keys typed while the program was away (here in
# a shell that reads none of them) are dropped when it comes back, Ctrl+C too.
source "$(dirname "$0")/lib.sh"

# A shell that greets, lets Ctrl+C through as a key and reads nothing.
printf '#!/bin/sh\nstty -isig\necho SHELL-STARTED\nsleep 1.5\n' >"$WORK/slow-shell.sh"
chmod +x "$WORK/slow-shell.sh"

start_session 80 24 "cd $WORK; SHELL=$WORK/slow-shell.sh $BIN /V40; echo EXIT=\$?; sleep 600"
expect_screen "NONAME.RVX"

type_text $'\033sm'
check "Esc s m in one write opens MEMORY" wait_for "[MEMORY ch]"

press Right Right
type_text $'TWR-ONE\r'
check "TWR-ONE in one write is the comment" wait_for "║  1 ║ 118.000 │  >  │ TWR-ONE │"
press Left Left Down
type_text $'122.8\r'
check "122.8 in one write is the frequency" wait_for "║  2 ║ 122.800 │"

# A 40-character name in one write, in the Save box and the Load box.
NAME=approach-and-tower-frequencies-2024a.RVX
type_text $'\033fs'
expect_screen "FILE: NONAME.RVX"
type_text "$NAME"$'\r'
check "a name in one write is saved whole" wait_for "Saved $NAME"
check "... as that file" test -f "$WORK/$NAME"
press Down
type_text $'121.5\r'
check "a change after the save" wait_for "║  3 ║ 121.500 │"
type_text $'\033fl'
expect_screen "FILE: *.RVX"
press C-u
type_text "$NAME"$'\r'
expect_screen "The image has changes that are not saved."
press d
check "a name in one write is loaded whole" wait_for "║  3 ║ INHIBIT │"
check "... and is the current file" bash -c '[[ "$(tmux -L "$1" capture-pane -p -t main | tail -1)" == "$2 "*"KT-4820(FOR VR-40)" ]]' _ "$SOCKET" "$NAME"

# The line-editing keys in the Save box: Ctrl+U clears the offered name.
press Escape f s
expect_screen "FILE: ${NAME: -36}"
press C-u
check "Ctrl+U clears the offered name" wait_gone "FILE: ${NAME: -36}"
press_text tower.RVX
press Enter
check "the name typed after Ctrl+U is saved" wait_for "Saved tower.RVX"

# File > Dos: the greeting, then the shell; keys typed while the shell ran
# (they would open File and quit, then Ctrl+C) reach the program only when
# it is back, and are dropped.
press Right
press Escape f d
check "the shell says how to come back" wait_for "Type exit to come back to kt4820."
check "... before the shell's own output" \
    bash -c 'tmux -L "$1" capture-pane -p -t main | grep -A1 -x "Type exit to come back to kt4820." | grep -qx SHELL-STARTED' _ "$SOCKET"
type_text $'\033fq\003'
check "the program is back after the shell" wait_for "[MEMORY ch]"
wait_program_idle
check "keys typed while the shell ran were dropped" wait_gone "TOP MENU" 1
check "... Ctrl+C among them" wait_gone "EXIT=" 1
type_text $'\033f'
check "keys typed after it are taken" wait_for " Quit  "
press q
expect_screen "EXIT=0"

finish
