#!/usr/bin/env bash
# Unsaved work after a hang-up: the terminal goes away while the image has
# changes; the program keeps them as an _unsaved_ backup, the next start
# names it until the next key, the backup loads as the README says, and the
# start after that says nothing.
source "$(dirname "$0")/lib.sh"

cd "$WORK" || exit 1
cp "$BUILD/Air_usa.INI" "$WORK/plan.RVX"
# Channel 2 at 121.500 MHz, then the terminal hangs up.
start_program 80 24 "plan.RVX"
expect_screen "plan.RVX"
press Escape s m Down 1 2 1 . 5 Enter
check "the change is made" wait_for "║  2 ║ 121.500 │"
expect_screen "plan.RVX [modified]"
tmx kill-session -t main
check "the hang-up leaves an _unsaved_ backup" \
    eventually bash -c "ls $BACKUPS/*_unsaved_VR30.RVX >/dev/null 2>&1"
backup=$(ls "$BACKUPS"/*_unsaved_VR30.RVX 2>/dev/null | head -1)
check "... and a note of it for the next start" eventually test -s "$STATE_DIR/unsaved"

# The next start names it, until the next key.
start_program 80 24
expect_screen "NONAME.RVX"
said=$(pane | tail -5 | sed 's/^ //' | tr -s ' \n' '  ')
check "the next start names the backup and how to go on" \
    bash -c 'grep -qF "The changes not saved when kt4820 last ended are in $1 (File > Load it to go on with them)" <<<"$2"' \
    _ "$backup" "$said"
check "... and the note is taken" test ! -e "$STATE_DIR/unsaved"
press Right
check "... until the next key" wait_gone "changes not saved" 2

# As the README says: File > Load, Ctrl+U, the path, Enter.
press Escape f l C-u
press_text "$backup"
press Enter
check "the backup loads" wait_for "_unsaved_VR30.RVX" 3
press Escape s m
check "... with the change that was not saved" wait_for "║  2 ║ 121.500 │"
press Escape f q
expect_screen "EXIT=0"

# The start after that says nothing of it.
start_program 80 24
expect_screen "NONAME.RVX"
check "a later start says nothing" bash -c "! tmux -L '$SOCKET' capture-pane -p -t main | grep -q 'not saved'"
press C-c
expect_screen "EXIT=0"
finish
