#!/usr/bin/env bash
# One way out: with an edit not saved, every state where the program waits
# (the table, a menu, a cell being typed, the file name box and list, the
# help box, the guard box, the airport picker, the print wait, the paste
# reader, a write to the radio, the shell of File > Dos with sh and with
# bash) meets Ctrl+C, SIGHUP, SIGINT, SIGQUIT, SIGTERM and the terminal's
# hang-up. In every case the guard asks, an _unsaved_ backup holds the
# edit, or the program goes on with the edit (Ctrl+C refused during a write
# to the radio, pasted as text, or the shell's own; SIGINT and SIGQUIT are
# ignored while the shell runs): nothing is lost without a word.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clone_lib.sh"
source "$(dirname "$0")/robust_lib.sh"

PROMPT="dos-shell>"
echo "PS1='$PROMPT '" >"$WORK/.bashrc"
LIST="$(cd "$(dirname "$0")/../data" && pwd)/airport-frequencies.csv"
GUARD="The image has changes that are not saved."

start_way_out_program() { # start_way_out_program SHELL
    start_session 80 24 "cd $WORK; HOME=$WORK SHELL=$1 PS1=\"$PROMPT \" KT4820_COM1=$WORK/line \
        KT4820_PRINT_COMMAND=\"sleep 30\" $BIN; echo EXIT=\$?; sleep 600"
    wait_for "NONAME.RVX" 5
}

# Channel 2 at 121.500 MHz, not saved; the MEMORY table waits.
edit() {
    step Escape "TOP MENU" && step s "Memory" && step m "[MEMORY ch]" && press Down &&
        type_text "121.5" && press Enter && wait_for "NONAME.RVX [modified]"
}

# A paste that goes on (a slow link): its begin marker, then a character
# every 50 ms for 4 s, no end marker; once three have gone the program is
# reading it.
DRIP=
paste_slowly() {
    rm -f "$WORK/dripped"
    tmx send-keys -t main -H 1b 5b 32 30 30 7e
    (for i in $(seq 1 80); do
        tmx send-keys -t main -l 1
        echo "$i" >"$WORK/dripped"
        sleep 0.05
    done) &
    DRIP=$!
    eventually sh -c "[ \"\$(cat '$WORK/dripped' 2>/dev/null)\" -ge 3 ]"
}
stop_paste() {
    [ -z "$DRIP" ] || { kill "$DRIP" 2>/dev/null; wait "$DRIP" 2>/dev/null; }
    DRIP=
}

reach() {
    case $1 in
        table) true ;;
        menu) step Escape "TOP MENU" && step f "│ Load" ;;
        cell) steps 1 1 && wait_for "║  2 ║ 11      │" ;;
        namebox) step Escape "TOP MENU" && step f "│ Load" && step l "FILE: *.RVX" ;;
        list) reach namebox && step Enter "<DIR>" ;;
        help) step F1 "HELP" ;;
        guard) step Escape "TOP MENU" && step f "│ Load" && step q "$GUARD" ;;
        picker) reach namebox && press C-u && type_text "$LIST" && step Enter "AIRPORTS FROM" ;;
        print) step Escape "TOP MENU" && step p "Current" && step c "Printing ..." ;;
        paste) paste_slowly ;;
        send) step Escape "TOP MENU" && step c "PC -> TR" && step p "Sending o" ;;
        shell-sh | shell-bash) step Escape "TOP MENU" && step f "│ Load" && step d "$PROMPT" ;;
    esac
}

# What follows an end in a state: asks, kept (in a backup) or goes-on.
expected() { # expected STATE END
    case $1:$2 in
        paste:C-c | send:C-c | shell-*:C-c | shell-*:INT | shell-*:QUIT) echo goes-on ;;
        *:C-c) echo asks ;;
        *) echo kept ;;
    esac
}

kept_in_backup() {
    local backup
    backup=$(ls "$BACKUPS"/*_unsaved_VR30.RVX 2>/dev/null | head -1)
    [ -n "$backup" ] && "$BIN" --export "$backup" | tr -d '\r' | grep -q '^2,121.500,' &&
        test -s "$STATE_DIR/unsaved"
}

# The program is still there, with the edit: back at the table (the shell
# left, the paste over), Quit asks about it; a write to the radio says why
# it goes on, and ends with the edit in the radio.
still_holds_the_edit() { # still_holds_the_edit PID STATE
    local pid=$1 state=$2
    kill -0 "$pid" 2>/dev/null || return 1
    case $state in
        send) wait_for "Ctrl+C refused" 3 && wait_for "Written to the radio" 15 && return ;;
        shell-*) type_text "exit" && tmx send-keys -t main Enter ;;
        # The paste's end: what it held went into the cell as typed; Esc
        # leaves the cell as it was.
        paste) stop_paste && tmx send-keys -t main -H 1b 5b 32 30 31 7e &&
            wait_for "║  2 ║ 11" && step Escape "║  2 ║ 121.500 │" ;;
    esac
    wait_for "[ ESC ]..Top Menu" 5 && step Escape "TOP MENU" && step f "│ Load" && step q "$GUARD"
}

for state in table menu cell namebox list help guard picker print paste send shell-sh shell-bash; do
    shell=/bin/sh
    [ "$state" = shell-bash ] && shell=$(command -v bash)
    for end in C-c HUP INT QUIT TERM hang-up; do
        what="$state, $end"
        then=$(expected "$state" "$end")
        rm -rf "$BACKUPS" "$STATE_DIR"
        start_radio line --gap 60
        start_way_out_program "$shell"
        if ! check "$what: the edit made and the state reached" eval 'edit && reach "$state"'; then
            stop_paste
            stop_radio line
            continue
        fi
        pid=$(program_pid)
        case $end in
            C-c) tmx send-keys -t main C-c ;;
            hang-up) tmx kill-session -t main ;;
            *) kill -"$end" "$pid" ;;
        esac
        case $then in
            asks) check "$what: the guard asks" eval 'wait_for "$GUARD" 3 && kill -0 $pid' ;;
            goes-on) check "$what: the program goes on with the edit" still_holds_the_edit "$pid" "$state" ;;
            kept)
                check "$what: the program ends" eventually sh -c "! kill -0 $pid 2>/dev/null"
                check "$what: an _unsaved_ backup holds the edit" eventually kept_in_backup
                ;;
        esac
        stop_paste
        stop_radio line
    done
done

finish
