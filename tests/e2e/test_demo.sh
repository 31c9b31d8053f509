#!/usr/bin/env bash
# make demo as a user runs it: the program starts in the directory make was
# called from, with ARGS, so that a save lands there, and the demo says on
# exit what was saved where.
source "$(dirname "$0")/lib.sh"

DEMO="$(cd "$(dirname "$0")/../.." && pwd)/tools/demo.sh"
mkdir -p "$WORK/radios"
# The demo runs its own tmux inside the test's pane (and ends it with
# itself, also when the test's tmux goes).
start_session 80 30 "cd $WORK/radios; TMUX= $DEMO $BUILD $WORK/radios /V40; echo DEMO-EXIT=\$?; sleep 600"
check "ARGS reach the program: /V40" wait_for "KT-4820(FOR VR-40)" 10
press Escape f s
check "the Save box offers the current name" wait_for "FILE: NONAME.RVX"
press_text "fieldday"
press Enter
check "saved" wait_for "Saved fieldday.RVX" 3
check "... in the directory make was called from" test -s "$WORK/radios/fieldday.RVX"
press C-c
check "the demo ends" wait_for "DEMO-EXIT=0" 10
check "... and says what was saved where" bash -c \
    'tmux -L "$1" capture-pane -p -t main | grep -qF "saved in $2:" &&
     tmux -L "$1" capture-pane -p -t main | grep -qF "  fieldday.RVX"' _ "$SOCKET" "$WORK/radios"
finish
