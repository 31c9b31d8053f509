#!/usr/bin/env bash
# What a user types from habit, in a real terminal of 80 x 24, keys one at a
# time and as bursts: the name a file box offers is replaced by the first
# character typed (its directory staying), the file list names the
# highlighted entry whole on the status line, F2 shows the last messages
# again, and the airport picker leaves nothing of the menus above its box.
source "$(dirname "$0")/lib.sh"

status_has() { pane_row 24 | grep -qF -- "$1"; }
row_is_blank() { [ -z "$(pane_row "$1" | tr -d ' ')" ]; }
pane_lacks() { ! pane | grep -qF -- "$1"; }
# The field's name drawn black on white: the offer that typing replaces.
offered() { pane_colours | grep -qF -- $'\e[30m\e[47m'"$1"$'\e[37m\e[40m'; }

LONG=airport-frequencies-of-the-bay-area.RVX
cp "$BUILD/Air_usa.INI" "$WORK/$LONG"
cp "$(dirname "$0")/../data/airport-frequencies.csv" "$WORK/"
start_program 80 24
wait_for "NONAME.RVX" || fail "the program did not start"

# Save offers NONAME.RVX, highlighted; typed one key at a time, a new name.
steps Escape f s
check "Save offers NONAME.RVX, highlighted" eventually offered NONAME.RVX
press_text plan
check "... the first key replaced it" wait_for "FILE: plan "
press Enter
check "saved as plan.RVX" wait_for "Saved plan.RVX"
check "... in the start directory" test -f "$WORK/plan.RVX"

# The next Save offers the current name; a burst replaces it as a whole.
steps Escape f s
check "Save offers the current name, highlighted" eventually offered plan.RVX
type_text "tower"
press Enter
check "the burst replaced it: saved as tower.RVX" wait_for "Saved tower.RVX"
check "... and no plan.RVXtower" test ! -e "$WORK/plan.RVXtower"

# Home keeps the offer and edits it.
steps Escape f s
press Home
type_text "x-"
press Enter
check "Home kept the name offered: x-tower.RVX" wait_for "Saved x-tower.RVX"

# Load offers *.RVX; a burst with Enter replaces it and loads.
steps Escape f l
check "Load offers *.RVX, highlighted" eventually offered '*.RVX'
type_text $'plan\r'
check "plan loaded" eventually status_has "plan.RVX"
check "... and the box closed" wait_gone "FILE:"

# The list: a long name cut in its column, whole on the status line.
steps Escape f l Enter
check "the list shows the long name cut" wait_for "airport-freq~"
check "... and the status line shows it whole" eventually status_has "$LONG"
press Down
check "Down: the next entry named" eventually status_has "plan.RVX"

# Esc back to the name: the pattern in the directory reached, its name part
# highlighted; typing replaces that part alone. (The test's directory has a
# point in its name, which keeps .RVX from being added: typed whole.)
press Escape
check "Esc: the pattern in the directory" wait_for "FILE: $WORK/*.RVX"
check "... its name part offered" eventually offered '*.RVX'
press_text tower.RVX
press Enter
check "the directory stayed: tower.RVX loaded from it" eventually status_has "$WORK/tower.RVX"

# F2: the last messages, the newest first; the next key closes the box.
press F2
check "F2 shows the last messages" wait_for "THE LAST MESSAGES, NEWEST FIRST"
check "... the saves among them" sh -c "tmux -L $SOCKET capture-pane -p -t main | grep -q 'Saved x-tower.RVX'"
press x
check "... and the next key closes it" wait_gone "THE LAST MESSAGES"
steps Escape
press F2
check "F2 in the TOP MENU too" wait_for "THE LAST MESSAGES, NEWEST FIRST"
press x
check "... closed, the menu still open" wait_for "TOP MENU"

# The airport picker, opened from the File menu: nothing above its box.
steps f l
type_text "airport-frequencies.csv"
press Enter
check "the picker opens" wait_for "AIRPORTS FROM airport-frequencies.csv"
check "... with nothing of the menus above it" row_is_blank 1
press Escape
check "Esc leaves it" wait_for "Nothing imported from airport-frequencies.csv"

steps Escape f q
check "Quit ends the program" wait_for "EXIT=0"
check "terminal modes as before" terminal_restored
check "no file but those saved" test "$(cd "$WORK" && ls -- *.RVX | tr '\n' ' ')" = \
    "$LONG plan.RVX tower.RVX x-tower.RVX "

finish
