#!/usr/bin/env bash
# The README's first use, steps 1 to 3 and the end of step 8, as a new user
# meets them: start, look at the three tables, edit channel 2 (a frequency,
# a comment, a value the radio cannot hold), then Quit. At 80 x 24 with
# TERM=xterm-256color in a UTF-8 locale, and at 80 x 25 with TERM=vt100 in
# the C locale.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/walkthrough_lib.sh"

# page_to KEY ROW CHANNEL: after a page key, CHANNEL is current, on ROW.
page_to() {
    local i want
    want=$(printf '%s %2d %s' "$(frame "║")" "$3" "$(frame "║")")
    send "$1"
    for ((i = 0; i < 60; i++)); do
        if pane_row "$2" | grep -qF -- "$want" && highlights | grep -q "^$2:"; then return 0; fi
        sleep 0.05
    done
    fail "$WHERE: after $1 channel $3 is not current on row $2"
}

for setup in "xterm-256color C.UTF-8 24" "vt100 C 25"; do
    set -- $setup
    terminal "$1" "$2"
    rows=$3
    title="KT-4820(FOR VR-30)"
    start_program 80 "$rows"

    # 1. Start: COMMON, the hint on row 1, the file name and the model below.
    expect_screen "NONAME.RVX"
    check "$WHERE: the hint on row 1" test "$(pane_row 1)" = " [ ESC ]..Top Menu"
    check "$WHERE: the band edges, presets in brackets" \
        test "$(pane_row 7)" = " $(frame "║ RxEDGE L|U [MHz]│ [118.000]  │ [136.975]  ║")"
    check "$WHERE: ANL, BEEP and KEY LOCK" test "$(pane_row 9)$(pane_row 10)$(pane_row 11)" = \
        " $(frame "║ ANL             │  OFF       │ ---------- ║") $(frame "║ BEEP            │  ON        │ ---------- ║") $(frame "║ KEY LOCK        │  OFF       │ ---------- ║")"
    check "$WHERE: status line, the title at its right end" \
        test "$(pane_row "$rows")" = "NONAME.RVX$(printf '%51s' '')$title"

    # 2. Look at the tables: the TOP MENU, Screen, Memory ch.
    key Escape "TOP MENU"
    check "$WHERE: the TOP MENU items" wait_for "File      Screen    Clone     Print"
    key s "Memory  ch"
    key m "[MEMORY ch]"
    check "$WHERE: the menus closed" wait_gone "TOP MENU"
    check "$WHERE: channel 1 at 118.000 MHz on row 8" \
        test "$(pane_row 8)" = " $(frame "║  1 ║ 118.000 │  -  │ [BLANK] │     │     ║")"
    last=$((rows - 8))
    check "$WHERE: channels 2 to $last inhibited, $last on row $((rows - 1))" \
        test "$(pane_row $((rows - 1)))" = " $(frame "║ $last ║ INHIBIT │  -  │ [BLANK] │     │     ║")"
    key_at Down 9 INHIBIT
    # PgDn a page at a time to channel 50 and the bottom border, the current
    # channel at the foot of the body; PgUp back, the current channel on top.
    page=$((rows - 10))
    for ((ch = 2 + page; ch < 50 + page; ch += page)); do
        page_to PageDown $((rows - 2)) $((ch > 50 ? 50 : ch))
    done
    check "$WHERE: the bottom border below channel 50" \
        test "$(pane_row $((rows - 1)))" = " $(frame "╚════╩═════════╧═════╧═════════╧═════╧═════╝")"
    for ((ch = 50 - page; ch > 1 - page; ch -= page)); do
        page_to PageUp 8 $((ch < 1 ? 1 : ch))
    done
    check "$WHERE: PgUp back to channel 1 at 118.000 MHz" wait_for "$(frame "║  1 ║ 118.000")"
    key_at Down 9 INHIBIT
    key_at Up 8 118.000
    key Escape "TOP MENU"
    key s "WX      ch"
    key w "[WX ch]"
    check "$WHERE: the 10 WX channels" test "$(pane_row 17)" = " $(frame "║ 10 ║     ║")"
    key Escape "TOP MENU"
    key s "Common"
    key c "[COMMON]"

    # 3. Edit a channel: the MEMORY table keeps its cell (channel 1).
    key Escape "TOP MENU"
    key s "Memory  ch"
    key m "[MEMORY ch]"
    key_at Down 9 INHIBIT
    type_seen "121.5" "$(frame "║  2 ║ ")%s"
    key Enter "$(frame "║  2 ║ 121.500 │")"
    key_at Right 9 "-"
    key_at Right 9 "[BLANK]"
    type_seen "TWR-ONE" "$(frame "║  2 ║ 121.500 │  -  │ ")%s"
    key Enter "$(frame "║  2 ║ 121.500 │  >  │ TWR-ONE │     │     ║")"
    # Off the 25 kHz steps: not stored, the cell shows the image again.
    key_at Left 9 ">"
    key_at Left 9 "121.500"
    key_at Down 10 INHIBIT
    type_seen "121.51" "$(frame "║  3 ║ ")%s"
    send Enter
    check "$WHERE: 121.51 is not stored" wait_for "$(frame "║  3 ║ INHIBIT │")"
    check "$WHERE: ... and channel 2 kept its values" wait_for "$(frame "║  2 ║ 121.500 │  >  │ TWR-ONE │")"

    # 8. Quit: Esc, f, q asks about the edits that are not saved; D ends
    # the program and gives the terminal back.
    key Escape "TOP MENU"
    key f "Quit"
    key q "The image has changes that are not saved."
    key d "EXIT=0"
    check "$WHERE: terminal modes restored" terminal_restored
done

finish
