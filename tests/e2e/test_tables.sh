#!/usr/bin/env bash
# The three tables in a real terminal at 80 x 24 and 80 x 25: the COMMON table
# at start-up, MEMORY and WX from the Screen menu, and nothing scrolled or
# wrapped (the hint stays on the first row, the status line on the last).
source "$(dirname "$0")/lib.sh"

for size in "80 24" "80 25"; do
    set -- $size
    rows=$2
    start_program "$1" "$2" "/V40"
    expect_screen "NONAME.RVX"
    check "COMMON at ${rows} rows" test "$(pane_row 7)" = " ║ RxEDGE L|U [MHz]│ [118.000]  │ [136.975]  ║"
    check "VR-40 rows at ${rows} rows" test "$(pane_row 16)" = " ║ ABSS function   │  ENABLE    │ ---------- ║"
    press Escape s m
    expect_screen "[MEMORY ch]"
    last=$((rows - 1))
    channel=$((rows - 8))
    check "hint on the first row at ${rows} rows" test "$(pane_row 1)" = " [ ESC ]..Top Menu"
    check "top border on row 4" test "$(pane_row 4)" = " ╔[MEMORY ch]═══╤═════╤═════════╤═════╤═════╤═════════╗"
    check "channel 1 on row 8" test "$(pane_row 8)" = " ║  1 ║ 118.000 │  -  │ [BLANK] │     │     │ SIMPLEX ║"
    check "channel $channel on row $last" test "$(pane_row "$last")" = " ║ $channel ║ INHIBIT │  -  │ [BLANK] │     │     │ SIMPLEX ║"
    check "status line on row $rows" test "$(pane_row "$rows")" = "NONAME.RVX$(printf '%51s' '')KT-4820(FOR VR-40)"
    press Escape s w
    expect_screen "[WX ch]"
    check "WX channel 10 on row 17" test "$(pane_row 17)" = " ║ 10 ║     ║"
    check "WX bottom border on row 18" test "$(pane_row 18)" = " ╚════╩═════╝"
    press C-c
    expect_screen "EXIT=0"
    check "terminal modes restored" terminal_restored
done

finish
