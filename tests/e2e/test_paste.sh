#!/usr/bin/env bash
# Pasting in a real terminal (tmux's bracketed paste): text pasted on a cell
# goes in as typed, a paste in a menu is ignored, and the terminal's paste
# mode is off again while the shell runs and after the program ends.
source "$(dirname "$0")/lib.sh"

# A paste as the terminal gives it when the program asked for bracketed paste.
paste_text() {
    local before
    before=$(screen_now)
    tmx set-buffer -- "$1"
    tmx paste-buffer -p -d -t main
    wait_changed "$before" 2 || true
}

wait_file() { # until the file exists
    local i=0
    while [ ! -e "$1" ] && [ "$i" -lt 100 ]; do
        sleep 0.05
        i=$((i + 1))
    done
    [ -e "$1" ]
}

# A shell that records, marker for marker, what is pasted into it.
printf '#!/bin/sh\nexec cat -v > %s/in-shell\n' "$WORK" >"$WORK/shell.sh"
chmod +x "$WORK/shell.sh"
start_session 80 24 "cd $WORK; SHELL=$WORK/shell.sh $BIN /V40; echo EXIT=\$?; cat -v > $WORK/after; sleep 600"
expect_screen "NONAME.RVX"
press Escape s m
expect_screen "[MEMORY ch]"

press Down
paste_text "121.750"
press Enter
check "a pasted frequency goes in whole" wait_for "║  2 ║ 121.750 │"
press Right Right
paste_text "GROUND"
press Enter
check "a pasted comment goes in whole" wait_for "║  2 ║ 121.750 │  >  │ GRO UND │"
press Left Left Down
paste_text "118.250 and more"
check "a paste too long for the field is cut, and said so" wait_for "Pasted text too long for the field"
press Enter
check "... what fits is stored" wait_for "║  3 ║ 118.250 │"

# In a menu a paste does nothing: "fq" typed would open File and quit.
press Escape
expect_screen "TOP MENU"
paste_text "fq"
press Escape
check "a paste in a menu is ignored" wait_for "[MEMORY ch]"
check "... the program still runs" wait_gone "EXIT="

# The shell gets the terminal without paste mode, the program has it again.
press Escape f d
check "the shell runs" wait_file "$WORK/in-shell"
paste_text "INSHELL"
press Enter C-d
check "the program is back after the shell" wait_for "[MEMORY ch]"
check "no paste markers reached the shell" test "$(cat "$WORK/in-shell")" = "INSHELL"
press Down Down
paste_text "120.000"
press Enter
check "pasting works again after the shell" wait_for "║  5 ║ 120.000 │"

# After the program, the terminal's paste mode is off.
press C-c
expect_screen "The image has changes that are not saved."
press d
expect_screen "EXIT=0"
paste_text "AFTER"
press Enter C-d
check "no paste markers after the program ended" test "$(cat "$WORK/after")" = "AFTER"
finish
