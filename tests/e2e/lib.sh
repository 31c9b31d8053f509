# Shared helpers for the end-to-end tests: the built program in a tmux
# session of its own (a private tmux server), driven with send-keys and read
# with capture-pane.
#
#   source lib.sh BUILD_DIR
#   start_program 80 25 "ARGS..."   # runs build/kt4820 in a pane of that size
#   wait_for "text" [seconds]       # until the pane shows the text
#   press KEY...                    # tmux key names: Escape, Enter, Down, C-c, f;
#                                   # each once the key before it showed
#   step KEY [TEXT]                 # KEY, then until the pane shows TEXT
#   pane                            # the pane's text
#   check "what" COMMAND...         # one check: ok or FAIL, counted
#   at_exit COMMAND                 # a clean-up of the script's own, run at its end
#   finish                          # the last line of a script
#
# The checks are counted: a script ends with the line "N passed, N failed"
# and fails when a check failed, when it made no check, or when it ended
# before it reached finish (an exit, or an error that ends the shell: POSIX
# mode makes a failed expansion in a helper, such as $((0.2 * 20)), end it
# rather than silently skip the rest of a loop of checks).
set -u
set -o posix

BUILD=$(cd "${1:?usage: test.sh BUILD_DIR}" && pwd)
BIN="$BUILD/kt4820"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kt4820-e2e.XXXXXX")
SOCKET="kt4820-e2e-$$"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
TERM_TYPE=${E2E_TERM:-tmux-256color}
infocmp "$TERM_TYPE" >/dev/null 2>&1 || TERM_TYPE=screen-256color
PASSED=0
FAILED=0
FINISHED=0
LAST_CHECK="(none)"
AT_EXIT=()
# Backups of the program under test go to the test's own directory, never
# into the real home.
BACKUPS="$WORK/backups"
export KT4820_BACKUP_DIR="$BACKUPS"
# So are its configuration file, what it keeps between runs and the
# airport data it keeps: a developer's own kt4820.conf or downloaded data
# never changes a test.
CONFIG_DIR="$WORK/config/kt4820"
STATE_DIR="$WORK/state/kt4820"
export XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="$WORK/state"
# And the airport data it keeps; no proxy of the developer's comes between
# it and a test's own server.
AIRPORT_DIR="$WORK/data/kt4820/airports"
export XDG_DATA_HOME="$WORK/data"
unset http_proxy https_proxy HTTPS_PROXY all_proxy ALL_PROXY no_proxy NO_PROXY

tmx() { tmux -L "$SOCKET" -f /dev/null "$@"; }

cleanup() {
    tmx kill-server >/dev/null 2>&1
    if [ -n "${KEEP_WORK:-}" ]; then echo "work kept in $WORK"; else rm -rf "$WORK"; fi
}

# at_exit COMMAND: run at the end of the script, before the work directory
# goes (the last added first).
at_exit() { AT_EXIT=("$1" "${AT_EXIT[@]}"); }

# The end of the script, however it ends: the script's own clean-ups, then
# the counts; a script that did not reach finish has failed.
on_exit() {
    local status=$? c
    trap - EXIT
    for c in "${AT_EXIT[@]}"; do eval "$c"; done
    cleanup
    if [ "$FINISHED" -ne 1 ]; then
        echo "FAIL: the script ended (status $status) before its end; the last check: '$LAST_CHECK'"
        FAILED=$((FAILED + 1))
        echo "$PASSED passed, $FAILED failed"
        exit 1
    fi
}
trap on_exit EXIT

# start_session W H COMMAND: a fresh pane running COMMAND through bash.
start_session() {
    local w=$1 h=$2
    shift 2
    # A session that lives as long as the test keeps the tmux server up, so
    # that replacing the main session never races with the server's exit.
    tmx has-session -t keeper 2>/dev/null ||
        tmx -u new-session -d -s keeper -x 20 -y 5 "sleep 100000"
    tmx kill-session -t main >/dev/null 2>&1
    tmx -u new-session -d -s main -x "$w" -y "$h" \
        "env TERM=$TERM_TYPE LANG=$LANG LC_ALL=$LC_ALL KT4820_BACKUP_DIR=$BACKUPS XDG_CONFIG_HOME=$XDG_CONFIG_HOME XDG_STATE_HOME=$XDG_STATE_HOME XDG_DATA_HOME=$XDG_DATA_HOME bash --norc --noprofile -c '$*'"
    tmx set-option -t main remain-on-exit on >/dev/null
}

# start_program W H [ARGS]: the program with ARGS; when it ends the pane shows
# EXIT=<status>, once the terminal modes after it are recorded for
# terminal_restored.
start_program() {
    local w=$1 h=$2 args=${3:-}
    start_session "$w" "$h" "cd $WORK; stty -g > $WORK/stty.before; \
        $BIN $args; s=\$?; stty -g > $WORK/stty.after; echo EXIT=\$s; sleep 600"
}

pane() { tmx capture-pane -p -t main; }
pane_row() { pane | sed -n "${1}p"; }
pane_colours() { tmx capture-pane -e -p -t main; }
# The pane with its colours and the cursor's place: what a key may change.
screen_now() {
    pane_colours
    tmx display -p -t main '#{cursor_x},#{cursor_y}'
}

wait_changed() { # wait_changed BEFORE [SECONDS]
    local limit=${2:-5} i=0
    while [ "$i" -lt $((limit * 20)) ]; do
        if [ "$(screen_now)" != "$1" ]; then return 0; fi
        sleep 0.05
        i=$((i + 1))
    done
    return 1
}

# The program drops keys that arrive while it is busy with a long action, and
# it draws a key's result only once it waits for the next one: so each key
# goes once the screen shows what the key before it did. A key that changes nothing on the screen
# (a refused one) is given PRESS_WAIT seconds.
press() {
    local k before
    for k in "$@"; do
        before=$(screen_now)
        tmx send-keys -t main "$k"
        wait_changed "$before" "${PRESS_WAIT:-2}" || true
    done
}

# press_text TEXT: TEXT typed one character at a time, as press does.
press_text() {
    local s=$1 i before
    for ((i = 0; i < ${#s}; i++)); do
        before=$(screen_now)
        tmx send-keys -t main -l "${s:i:1}"
        wait_changed "$before" "${PRESS_WAIT:-2}" || true
    done
}

# step KEY [TEXT]: KEY, then true once the pane has changed (and shows TEXT).
step() {
    local before
    before=$(screen_now)
    tmx send-keys -t main "$1"
    wait_changed "$before" "${STEP_WAIT:-5}" || return 1
    [ -z "${2:-}" ] || wait_for "$2" "${STEP_WAIT:-5}"
}

# steps KEY...: each key once the one before it changed the screen.
steps() {
    local k
    for k in "$@"; do step "$k" || return 1; done
}

pane_size() { tmx display -p -t main '#{pane_width}x#{pane_height}'; }

resize() { # resize W H
    tmx resize-window -t main -x "$1" -y "$2"
    local i=0
    while [ "$(pane_size)" != "$1x$2" ] && [ "$i" -lt 100 ]; do
        sleep 0.05
        i=$((i + 1))
    done
}

# eventually COMMAND...: true once COMMAND succeeds (within 5 s).
eventually() {
    local i=0
    while [ "$i" -lt 100 ]; do
        "$@" && return 0
        sleep 0.05
        i=$((i + 1))
    done
    return 1
}

# wait_program_idle: until the program sleeps in its key wait (where the
# system tells a process's wait channel), after an action that changes
# nothing on the screen.
wait_program_idle() {
    local pid i=0 seen=0
    pid=$(pgrep -P "$(tmx display -p -t main '#{pane_pid}')" -x kt4820)
    if [ -z "$pid" ] || [ ! -r "/proc/$pid/wchan" ]; then
        sleep 0.3
        return 0
    fi
    while [ "$i" -lt 100 ]; do
        case "$(cat "/proc/$pid/wchan" 2>/dev/null)" in
            *poll* | *select*) seen=$((seen + 1)) ;;
            *) seen=0 ;;
        esac
        [ "$seen" -ge 2 ] && return 0
        sleep 0.05
        i=$((i + 1))
    done
    return 1
}

# type_text TEXT: TEXT written to the terminal at once, as a shell's input
# or as a burst of keys (a fast typist, a slow link).
type_text() { tmx send-keys -t main -l "$1"; }

# The command-line modes. run ARGS...: the program with ARGS, its output in
# $WORK/out and $WORK/err and its exit status in $WORK/rc; rc_of COMMAND...:
# the same for any command, the status on standard output.
run() { "$BIN" "$@" >"$WORK/out" 2>"$WORK/err"; echo $? >"$WORK/rc"; }
rc_of() { "$@" >"$WORK/out" 2>"$WORK/err"; echo $?; }
rc_is() { [ "$(cat "$WORK/rc")" = "$1" ]; }
err_has() { grep -qF -- "$1" "$WORK/err"; }

# with_frequency IN CHANNEL DIGITS OUT: IN with the frequency digits of a
# channel's line replaced.
with_frequency() {
    sed -E "$(($2 + 2))s/^(.{10}).{6}/\1$3/" "$1" >"$4"
}

# comments FILE.RVX: the channels' comments in channel order, on one line.
comments() { "$BIN" --export "$1" | tr -d '\r' | awk -F, 'NR > 1 && $4 != "" { printf "%s ", $4 }'; }

# wait_for TEXT [SECONDS]: true once the pane shows TEXT.
wait_for() {
    local text=$1 limit=${2:-5} i=0
    while [ "$i" -lt $((limit * 20)) ]; do
        if pane | grep -qF -- "$text"; then return 0; fi
        sleep 0.05
        i=$((i + 1))
    done
    return 1
}

# wait_gone TEXT [SECONDS]: true once the pane no longer shows TEXT.
wait_gone() {
    local text=$1 limit=${2:-5} i=0
    while [ "$i" -lt $((limit * 20)) ]; do
        if ! pane | grep -qF -- "$text"; then return 0; fi
        sleep 0.05
        i=$((i + 1))
    done
    return 1
}

fail() {
    echo "FAIL: $*"
    echo "----- pane -----"
    pane
    echo "----------------"
    FAILED=$((FAILED + 1))
    LAST_CHECK=$*
}

# pass DESCRIPTION: a check that passed, where the script decided it itself.
pass() {
    echo "ok: $*"
    PASSED=$((PASSED + 1))
    LAST_CHECK=$*
}

check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

expect_screen() { # expect_screen TEXT [SECONDS]
    check "screen shows '$1'" wait_for "$1" "${2:-5}"
}

terminal_restored() { cmp -s "$WORK/stty.before" "$WORK/stty.after"; }

# need PACKAGE TOOL...: the script fails at once, in words, on a machine
# without one of the tools (scripts/setup.sh installs PACKAGE); they are
# never skipped.
need() {
    local package=$1 tool
    shift
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool not found ($package)"; exit 1; }
    done
}

# skip REASON: the script cannot run here (exit status 77, which ctest
# takes as skipped).
skip() {
    echo "skipped: $*"
    FINISHED=1
    exit 77
}

finish() {
    FINISHED=1
    if [ $((PASSED + FAILED)) -eq 0 ]; then
        echo "FAIL: the script made no check"
        FAILED=1
    fi
    echo "$PASSED passed, $FAILED failed"
    [ "$FAILED" -eq 0 ] && exit 0
    exit 1
}
