#!/usr/bin/env bash
# SIGTERM and SIGHUP while a menu, the file dialog (name box and list), a
# cell input and a clone transfer (both directions) wait, and while the
# terminal is too small for the program: each time the terminal's modes are
# as they were, the screen is the normal one again, and the program ends at
# once by the signal, which its shell sees as the cause.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clone_lib.sh"
source "$(dirname "$0")/robust_lib.sh"

# Each way to get there ends with what the screen then shows.
reach() {
    case $1 in
        menu) step Escape "TOP MENU" && step f "│ Load" ;;
        namebox) step Escape "TOP MENU" && step f "│ Load" && step l "FILE: *.RVX" ;;
        list) reach namebox && step Enter "<DIR>" ;;
        cell) step Escape "TOP MENU" && step s "Memory" && step m "[MEMORY ch]" &&
            steps Down 1 1 && wait_for "║  2 ║ 11      │" ;;
        receive) step Escape "TOP MENU" && step c "PC <- TR" && step t "Receiving o" ;;
        send) step Escape "TOP MENU" && step c "PC -> TR" && step p "Sending o" ;;
        small) step Escape "TOP MENU" && resize 60 15 && wait_for "$TOO_SMALL" ;;
    esac
}

for sig in TERM HUP; do
    code=$((128 + $(kill -l "$sig")))
    for state in menu namebox list cell receive send small; do
        what="SIG$sig in the $state"
        start_radio line --gap 60
        start_robust_program
        n=$(ends)
        if ! check "$what: reached" reach "$state"; then
            stop_radio line
            continue
        fi
        check "$what: the program ends at once" end_by "$sig"
        check "$what: ended by the signal (status $code)" test "$(exit_status)" = "$code"
        check "$what: no core" sh -c "! tmux -L $SOCKET capture-pane -p -t main | grep -q 'core dumped'"
        check "$what: terminal modes as before" terminal_restored
        check "$what: normal screen, cursor and keypad" terminal_modes_normal
        check "$what: nothing of the program's screen left" sh -c \
            "! tmux -L $SOCKET capture-pane -p -t main | grep -q -e 'KT-4820' -e '═'"
        case $state in
            receive | send)
                check "$what: the transfer ended by the signal" wait_ends $((n + 1)) 2
                check "$what: ... and says so" sh -c "grep ' end ' '$TRACE' | tail -1 | grep -q 'ended by a termination signal'"
                ;;
        esac
        stop_radio line
    done
done

finish
