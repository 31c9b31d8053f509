#!/usr/bin/env bash
# Makes doc/screen.png, the picture of the full screen the README shows, with
# the program itself: kt4820 for a VR-40 on the sample plan (data/Sample.RVX)
# in a tmux pane of 80 x 24, the MEMORY table opened with the keys a user
# presses, the pane captured with its colours and drawn by kt4820-screenshot
# (cairo). The program runs with configuration and data directories of its
# own, so that nothing of the user's changes the picture.
#
#   tools/screenshot.sh [BUILD_DIR [OUT.png]]
set -eu

BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
OUT=${2:-$SOURCE/doc/screen.png}
for program in kt4820 kt4820-screenshot; do
    if [ ! -x "$BUILD/$program" ]; then
        echo "screenshot: $BUILD/$program is missing; run make first" >&2
        exit 1
    fi
done
command -v tmux >/dev/null || { echo "screenshot: tmux is needed (scripts/setup.sh installs it)" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kt4820-screenshot.XXXXXX")
SOCKET="kt4820-screenshot-$$"
tmx() { tmux -L "$SOCKET" -f /dev/null "$@"; }
trap 'tmx kill-server >/dev/null 2>&1 || true; rm -rf "$WORK"' EXIT

term=tmux-256color
infocmp "$term" >/dev/null 2>&1 || term=screen-256color
cp "$SOURCE/data/Sample.RVX" "$WORK/Sample.RVX"
tmx new-session -d -s shot -x 80 -y 24 \
    "cd '$WORK' && env TERM=$term LANG=C.UTF-8 LC_ALL=C.UTF-8 XDG_CONFIG_HOME='$WORK/config' \
     XDG_STATE_HOME='$WORK/state' XDG_DATA_HOME='$WORK/data' KT4820_BACKUP_DIR= \
     '$BUILD/kt4820' /V40 Sample.RVX; sleep 60"
tmx set-option -s escape-time 0 >/dev/null

# until TEXT [GONE]: until the pane shows TEXT (and no longer shows GONE).
until_shown() {
    local i=0 screen
    while [ "$i" -lt 100 ]; do
        screen=$(tmx capture-pane -p -t shot)
        if grep -qF -- "$1" <<<"$screen" && { [ -z "${2:-}" ] || ! grep -qF -- "$2" <<<"$screen"; }; then
            return 0
        fi
        sleep 0.05
        i=$((i + 1))
    done
    echo "screenshot: the screen does not show '$1'${2:+ without '$2'}:" >&2
    echo "$screen" >&2
    exit 1
}
until_shown "KT-4820(FOR VR-40)"
tmx send-keys -t shot Escape
until_shown "TOP MENU"
tmx send-keys -t shot s
until_shown "Memory  ch"
tmx send-keys -t shot m
until_shown "║  1 ║ 135.275 │  >  │ PAO-ATI │" "TOP MENU"
tmx capture-pane -e -p -N -t shot >"$WORK/screen.txt"
"$BUILD/kt4820-screenshot" 80 24 "$OUT" <"$WORK/screen.txt"
echo "screenshot: wrote $OUT"
