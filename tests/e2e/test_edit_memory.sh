#!/usr/bin/env bash
# Editing in a real terminal at 80 x 24: a frequency and a comment in the
# MEMORY table, a refused frequency, scrolling with the page keys, then Quit
# from the File menu.
source "$(dirname "$0")/lib.sh"

start_program 80 24 "/V40"
expect_screen "NONAME.RVX"
press Escape s m
expect_screen "[MEMORY ch]"

# Channel 2: 118.5 MHz, then the comment ABC-DEF, typed key by key.
press Down
press 1 1 8 . 5
check "the typed text shows in the cell" wait_for "║  2 ║ 118.5   │"
press Enter
expect_screen "║  2 ║ 118.500 │  -  │ [BLANK] │     │     │ SIMPLEX ║"
press Right Right
press a b c - d e f
press Enter
expect_screen "║  2 ║ 118.500 │  >  │ ABC-DEF │     │     │ SIMPLEX ║"

# Off the 25 kHz raster: nothing stored, the cell shows the image again.
press Left Left Down
press 1 1 9 . 0 1 Enter
expect_screen "║  3 ║ INHIBIT │"

# From channel 1, PgDn twice: channel 29 at the foot of the body on row 22
# (one row less on 24 rows), nothing wrapped.
press Up Up PageDown PageDown
check "channel 29 at the foot of the body" wait_for "║ 29 ║ INHIBIT"
check "row 22 holds channel 29" test "$(pane_row 22 | cut -d' ' -f2-4)" = "║ 29 ║"
check "hint still on the first row" test "$(pane_row 1)" = " [ ESC ]..Top Menu"
check "status line on the last row" test "$(pane_row 24 | cut -c1-10)" = "NONAME.RVX"
press PageUp PageUp
expect_screen "║  2 ║ 118.500 │  >  │ ABC-DEF │"

# The edits are not saved: Quit asks first, and D lets them go.
press Escape f q
expect_screen "The image has changes that are not saved."
press d
expect_screen "EXIT=0"
check "terminal modes restored" terminal_restored
finish
