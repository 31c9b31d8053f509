#!/usr/bin/env bash
# kt4820-linkbench runs the command-line read as a process of its own: its
# backup goes to the benchmark's own temporary directory, never into the
# user's backups. (Its figures are make bench's business: a loaded machine
# may miss them here.)
source "$(dirname "$0")/lib.sh"

home="$WORK/home"
mkdir -p "$home"
env -u KT4820_BACKUP_DIR -u XDG_DATA_HOME HOME="$home" \
    "$BUILD/kt4820-linkbench" >"$WORK/out" 2>&1
check "the command-line read ran" grep -q '^--read ' "$WORK/out"
check "no backup among the user's" test ! -e "$home/.local/share/kt4820"

finish
