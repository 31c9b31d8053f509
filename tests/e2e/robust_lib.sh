# Helpers for the robustness tests: the program's process, the terminal's
# modes as tmux sees them, resizing, and whole-screen comparisons.
#
#   start_robust_program            # build/kt4820 with stty captured, ports on $WORK/line
#   program_pid                     # the pid of kt4820 in the pane
#   end_by SIGNAL                   # sends it and waits for EXIT=
#   wait_screen FILE [SECONDS]      # until the pane, colours and all, equals FILE
#
# (step, steps, screen_now and resize are in lib.sh.)

# The program as start_program runs it, with Port #1 on $WORK/line, the link
# trace in $WORK/trace and a shell whose prompt is SHELL_PROMPT.
SHELL_PROMPT="dos-shell>"
start_robust_program() {
    start_session 80 24 "cd $WORK; stty -g > $WORK/stty.before; \
        SHELL=/bin/sh PS1=\"$SHELL_PROMPT \" KT4820_COM1=$WORK/line KT4820_TRACE=$WORK/trace \
        $BIN; s=\$?; stty -g > $WORK/stty.after; echo EXIT=\$s; sleep 600"
    wait_for "NONAME.RVX" 5
}

program_pid() { pgrep -P "$(tmx display -p -t main '#{pane_pid}')" -x kt4820; }

# end_by SIG: the signal to the program; true once the shell has printed its
# status (within 3 s: no hang).
end_by() {
    local pid
    pid=$(program_pid)
    [ -n "$pid" ] || return 1
    kill -"$1" "$pid"
    wait_for "EXIT=" 3
}

exit_status() { pane | sed -n 's/^EXIT=\([0-9]*\).*/\1/p' | tail -1; }

# The modes tmux keeps for the pane are those of a fresh shell: the normal
# screen, the cursor shown, the keypad and cursor keys in normal mode.
terminal_modes_normal() {
    [ "$(tmx display -p -t main '#{alternate_on}#{cursor_flag}#{keypad_flag}#{keypad_cursor_flag}')" = 0100 ]
}

wait_screen() { # wait_screen FILE [SECONDS]
    local limit=${2:-5} i=0
    while [ "$i" -lt $((limit * 20)) ]; do
        if [ "$(pane_colours)" = "$(cat "$1")" ]; then return 0; fi
        sleep 0.05
        i=$((i + 1))
    done
    return 1
}

# wait_row N TEXT [SECONDS]: until row N of the pane begins with TEXT.
wait_row() {
    local n=$1 text=$2 limit=${3:-5} i=0
    while [ "$i" -lt $((limit * 20)) ]; do
        case "$(pane_row "$n")" in "$text"*) return 0 ;; esac
        sleep 0.05
        i=$((i + 1))
    done
    return 1
}

TOO_SMALL="needs a terminal of at least 80 x 24"
