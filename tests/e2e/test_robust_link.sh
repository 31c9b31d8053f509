#!/usr/bin/env bash
# The simulated radio killed in the middle of a receive and of a send: the
# transfer ends with CLONE error within the time-out, the program keeps
# running, a transfer on the line that is gone fails at once, and with a radio
# on the line again a transfer completes. (A line that drops while the radio
# runs is a fault case of the clone link's own tests.)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clone_lib.sh"
source "$(dirname "$0")/robust_lib.sh"

now_ms() { date +%s%3N; }

start_radio line --gap 60
start_robust_program
for dir in receive send; do
    case $dir in
        receive) key=t item="PC <- TR" progress="Receiving o" confirmed="Read 880 bytes from the radio in " ;;
        send) key=p item="PC -> TR" progress="Sending o" confirmed="Written to the radio in " ;;
    esac
    n=$(ends)
    step Escape "TOP MENU"
    step c "$item"
    step "$key" "$progress"
    kill -KILL "${RADIO_PID[line]}"
    wait "${RADIO_PID[line]}" 2>/dev/null
    RADIO_PID[line]=
    killed=$(now_ms)
    # The device is gone with the radio, as an unplugged adapter's is (a
    # link left to its old pseudo-terminal could name another program's).
    rm -f "$WORK/line"
    if check "$dir, radio killed: the transfer ends" wait_ends $((n + 1)) 4; then
        took=$(($(now_ms) - killed))
        check "$dir, radio killed: within the time-out ($took ms)" test "$took" -le 2500
        check "$dir, radio killed: CLONE error (77)" sh -c "grep ' end ' '$TRACE' | tail -1 | grep -q 'failed (77)'"
        check "$dir, radio killed: the trace names the port" sh -c "grep ' end ' '$TRACE' | tail -1 | grep -q 'port error'"
    fi
    check "$dir, radio killed: the status line says CLONE error" wait_row 24 "ERROR: CLONE error"
    check "$dir, radio killed: the program runs on" sh -c "! tmux -L $SOCKET capture-pane -p -t main | grep -q EXIT="
    step x "NONAME.RVX"

    # The line is gone: the next transfer fails at once.
    step Escape "TOP MENU"
    step c "$item"
    step "$key" "ERROR: CLONE error"
    check "$dir, no line: failed at once ($(end_ms) ms)" test "$(end_ms)" -lt 1000
    step x "NONAME.RVX"

    # A radio on the line again: the transfer completes.
    start_radio line --gap 0
    n=$(ends)
    step Escape "TOP MENU"
    step c "$item"
    tmx send-keys -t main "$key"
    check "$dir, a new radio: the transfer ends" wait_ends $((n + 1)) 4
    check "$dir, a new radio: completed" sh -c "grep ' end ' '$TRACE' | tail -1 | grep -q 'completed (0)'"
    check "$dir, a new radio: the status line confirms it" wait_row 24 "$confirmed"
    stop_radio line
    start_radio line --gap 60
done

step C-c "EXIT=0"
check "terminal modes as before" terminal_restored
finish
