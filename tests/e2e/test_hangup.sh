#!/usr/bin/env bash
# The terminal hangs up (the tmux session is killed) while the program waits
# in each of its states: the table, a menu, a cell input, the file dialog, a
# transfer, a printer command that takes long, and the shell of File > Dos
# (sh and bash, which take the terminal's foreground for themselves). Each
# time the program is gone within a second, and so is every child it had.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clone_lib.sh"
source "$(dirname "$0")/robust_lib.sh"

# bash reads its prompt from the .bashrc of HOME.
echo 'PS1="dos-shell> "' >"$WORK/.bashrc"
start_hangup_program() { # start_hangup_program SHELL
    start_session 80 24 "cd $WORK; HOME=$WORK SHELL=$1 PS1=\"dos-shell> \" KT4820_COM1=$WORK/line \
        KT4820_TRACE=$WORK/trace KT4820_PRINT_COMMAND=\"sleep 30\" $BIN; sleep 600"
    wait_for "NONAME.RVX" 5
}

reach() {
    case $1 in
        table) wait_for "NONAME.RVX" ;;
        menu) step Escape "TOP MENU" && step f "│ Load" ;;
        input) step Escape "TOP MENU" && step s "Memory" && step m "[MEMORY ch]" &&
            steps Down 1 1 && wait_for "║  2 ║ 11      │" ;;
        dialog) step Escape "TOP MENU" && step f "│ Load" && step l "FILE: *.RVX" ;;
        transfer) step Escape "TOP MENU" && step c "PC <- TR" && step t "Receiving o" ;;
        print) step Escape "TOP MENU" && step p "Current" && step c "Printing ..." ;;
        shell-sh | shell-bash) step Escape "TOP MENU" && step f "│ Load" && step d "dos-shell>" ;;
    esac
}

# gone PID... : true once none of the processes is left (within 1 s).
gone() {
    local i=0 p alive
    while [ "$i" -lt 20 ]; do
        alive=0
        for p in "$@"; do
            if kill -0 "$p" 2>/dev/null && ! grep -q '^State:.*Z' "/proc/$p/status" 2>/dev/null; then
                alive=1
            fi
        done
        [ "$alive" -eq 0 ] && return 0
        sleep 0.05
        i=$((i + 1))
    done
    echo "left running: $(ps -o pid=,stat=,args= -p "$(echo "$@" | tr ' ' ,)" 2>/dev/null)"
    return 1
}

for state in table menu input dialog transfer print shell-sh shell-bash; do
    shell=/bin/sh
    [ "$state" = shell-bash ] && shell=$(command -v bash)
    start_radio line --gap 60
    start_hangup_program "$shell"
    if ! check "hang-up in the $state: reached" reach "$state"; then
        stop_radio line
        continue
    fi
    pid=$(program_pid)
    children=$(pgrep -P "$pid" | tr '\n' ' ')
    case $state in
        print | shell-*) check "hang-up in the $state: a child runs" test -n "$children" ;;
    esac
    tmx kill-session -t main
    # shellcheck disable=SC2086
    check "hang-up in the $state: the program and its children are gone within 1 s" \
        gone "$pid" $children
    stop_radio line
done

finish
