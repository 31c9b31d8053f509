#!/usr/bin/env bash
# The menus in a real terminal: Esc F Q quits; Esc C R 2 chooses port 2,
# which shows when the Port menu opens again.
source "$(dirname "$0")/lib.sh"

start_program 80 24
expect_screen "NONAME.RVX"
press Escape
expect_screen "TOP MENU"
press c
expect_screen "PC <- TR"
press r
expect_screen "Port #2"
check "Port #1 highlighted at first" sh -c "tmux -L $SOCKET capture-pane -p -e -t main | sed -n 6p | grep -q '47m Port #'"
press 2
check "Port menu closed after choosing" wait_gone "Port #2"
press r
expect_screen "Port #2"
check "Port #2 highlighted when the menu opens again" sh -c "tmux -L $SOCKET capture-pane -p -e -t main | sed -n 7p | grep -q '47m Port #'"
press Escape
check "Port menu closed by Esc" wait_gone "Port #2"
press Escape
check "Clone closed by Esc" wait_gone "RS-232C"
press Escape
check "all menus closed" wait_gone "TOP MENU"
press Escape
expect_screen "TOP MENU"
press f
expect_screen "Quit"
press q
expect_screen "EXIT=0"
check "terminal restored after Quit" terminal_restored

finish
