#!/usr/bin/env bash
# make demo: the clone link without a radio. Starts the simulated radio on a
# pseudo-terminal (paced at the real line rate, holding 50 named channels)
# and kt4820 wired to it as Port #1, together in tmux. kt4820 runs in
# START_DIR (the directory make was called from), so that what it saves is
# where the user looks for it, with ARGS as make run passes them.
#
#   tools/demo.sh [BUILD_DIR [START_DIR [ARGS...]]]
set -eu

BUILD=$(cd "${1:-build}" && pwd)
START=$(cd "${2:-.}" && pwd)
shift $(($# < 2 ? $# : 2))
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
for program in kt4820 kt4820-radio; do
    if [ ! -x "$BUILD/$program" ]; then
        echo "demo: $BUILD/$program is missing; run make first" >&2
        exit 1
    fi
done
if ! command -v tmux >/dev/null; then
    echo "demo: tmux is needed (sudo apt-get install tmux)" >&2
    exit 1
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kt4820-demo.XXXXXX")
SOCKET="kt4820-demo-$$"
tmx() { tmux -L "$SOCKET" -f /dev/null "$@"; }
# The demo's own tmux (the radio and the program in it) ends with the demo,
# also when its terminal goes away.
trap 'tmx kill-server >/dev/null 2>&1 || true' EXIT
trap 'exit 129' HUP
trap 'exit 143' TERM
# A word quoted for the shell that runs a tmux command.
quote() { printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\''/g")"; }

cols=$(tput cols 2>/dev/null || echo 80)
lines=$(tput lines 2>/dev/null || echo 24)
radio="$(quote "$BUILD/kt4820-radio") --pace --link $(quote "$WORK/radio")"
radio+=" --image $(quote "$SOURCE/tests/data/radio_variant.RVX") --store $(quote "$WORK/from-pc.RVX")"
program="cd $(quote "$START") && KT4820_COM1=$(quote "$WORK/radio")"
program+=" KT4820_TRACE=$(quote "$WORK/trace") $(quote "$BUILD/kt4820")"
for arg in "$@"; do program+=" $(quote "$arg")"; done
# What kt4820 saved in START_DIR, found afterwards by being newer than this.
touch "$WORK/started"

cat <<TEXT
kt4820 demo: the program on a simulated radio at 2400 bit/s.
  Esc C T   read the radio (PC <- TR); Esc during the read stops it
  Esc C P   write the image to the radio (PC -> TR)
  Ctrl+C    end the demo
kt4820 runs in $START${*:+ with $*}: what you save goes there.
The radio's log is $( [ "$lines" -ge 33 ] && echo "below the program" || echo "in tmux window 1 (Ctrl+B 1, back with Ctrl+B 0)" ).
The link trace goes to $WORK/trace, what a write brings to $WORK/from-pc.RVX.
TEXT
sleep 2

# The program's pane must keep at least 80 x 24.
tmx new-session -d -s demo -x "$cols" -y "$lines" -n radio "$radio; echo; echo 'radio stopped'; sleep 3600"
for i in $(seq 50); do [ -L "$WORK/radio" ] && break; sleep 0.05; done
tmx set-option -t demo status off >/dev/null
# Esc must reach the program at once, not wait to become Alt+key.
tmx set-option -s escape-time 0 >/dev/null
if [ "$lines" -ge 33 ]; then
    tmx split-window -v -b -t demo:radio -l $((lines - 8)) "$program; tmux -L $SOCKET kill-server"
    tmx rename-window -t demo:radio kt4820
else
    tmx new-window -t demo:0 -b -n kt4820 "$program; tmux -L $SOCKET kill-server" 2>/dev/null ||
        tmx new-window -t demo -n kt4820 "$program; tmux -L $SOCKET kill-server"
    tmx select-window -t demo:kt4820
fi
TMUX= tmx attach -t demo || true
tmx kill-server >/dev/null 2>&1 || true

echo "demo ended; the link trace is in $WORK/trace"
[ -e "$WORK/from-pc.RVX" ] && echo "the image last written to the radio is $WORK/from-pc.RVX"
saved=$(find "$START" -maxdepth 1 -type f -newer "$WORK/started" -printf '  %f\n' 2>/dev/null | sort)
[ -n "$saved" ] && printf 'saved in %s:\n%s\n' "$START" "$saved"
exit 0
