# Shared helpers for the end-to-end tests: the built program in a tmux
# session of its own (a private tmux server), driven with send-keys and read
# with capture-pane.
#
#   source lib.sh BUILD_DIR
#   start_program 80 25 "ARGS..."   # runs build/kt4820 in a pane of that size
#   wait_for "text" [seconds]       # until the pane shows the text
#   press KEY...                    # tmux key names: Escape, Enter, Down, C-c, f
#   pane                            # the pane's text
set -u

BUILD=$(cd "${1:?usage: test.sh BUILD_DIR}" && pwd)
BIN="$BUILD/kt4820"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kt4820-e2e.XXXXXX")
SOCKET="kt4820-e2e-$$"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
TERM_TYPE=${E2E_TERM:-tmux-256color}
infocmp "$TERM_TYPE" >/dev/null 2>&1 || TERM_TYPE=screen-256color
FAILED=0
# Backups of the program under test go to the test's own directory, never
# into the real home.
BACKUPS="$WORK/backups"
export KT4820_BACKUP_DIR="$BACKUPS"

tmx() { tmux -L "$SOCKET" -f /dev/null "$@"; }

cleanup() {
    tmx kill-server >/dev/null 2>&1
    rm -rf "$WORK"
}
trap cleanup EXIT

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
        "env TERM=$TERM_TYPE LANG=$LANG LC_ALL=$LC_ALL KT4820_BACKUP_DIR=$BACKUPS bash --norc --noprofile -c '$*'"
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
press() {
    local k
    for k in "$@"; do
        tmx send-keys -t main "$k"
        sleep "${KEY_PAUSE:-0.15}"
    done
}
type_text() { tmx send-keys -t main -l "$1"; sleep 0.2; }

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
    FAILED=1
}

check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else fail "$what"; fi
}

expect_screen() { # expect_screen TEXT [SECONDS]
    check "screen shows '$1'" wait_for "$1" "${2:-5}"
}

terminal_restored() { cmp -s "$WORK/stty.before" "$WORK/stty.after"; }

finish() {
    if [ "$FAILED" -ne 0 ]; then
        echo "some checks failed"
        exit 1
    fi
    echo "all checks passed"
    exit 0
}
