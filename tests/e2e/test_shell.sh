#!/usr/bin/env bash
# File > Dos in the real program: "cd DIR; exit" followed 20 times of 20 by
# bash and dash (zsh where installed), each time where every later file box
# lists it; the waiting program asleep while the shell idles; a setuid
# program exec'd in the shell keeps its privileges; hostile SHELL values
# said in words or taken as a command line; no job of the shell's left on
# the terminal when the program is killed or crashes.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/robust_lib.sh"

PROMPT="dos-shell>"
# The prompt names the directory the shell is in. bash reads it from the
# .bashrc of HOME, zsh from its .zshrc, sh from PS1.
echo "PS1='$PROMPT \$PWD '" >"$WORK/.bashrc"
printf 'setopt prompt_subst\nPS1=%s\n' "'$PROMPT \$PWD '" >"$WORK/.zshrc"
shell_program() { # shell_program SHELL [ENV...]: the program with that SHELL
    local shell=$1
    shift
    start_session 80 24 "cd $WORK; stty -g > $WORK/stty.before; HOME=$WORK SHELL=\"$shell\" \
        PS1=\"$PROMPT \\\$PWD \" $* $BIN; s=\$?; stty -g > $WORK/stty.after; echo EXIT=\$s; sleep 600"
    wait_for "NONAME.RVX" 5
}
# The shell's prompt after Esc, f, d (from the menu as a user goes there).
to_shell() { step Escape "TOP MENU" && step f "│ Load" && step d "$PROMPT"; }
# The directory as the status line names it: relative to where the program
# started ($WORK).
shown_as() { wait_row 24 "$1/NONAME.RVX" 3; }

# --- cd DIR; exit, 20 times of 20 ---
shells="bash dash"
if command -v zsh >/dev/null; then
    shells="$shells zsh"
else
    echo "skip: zsh is not installed here, so its hook is not tried (bash and dash are)"
fi
for name in $shells; do
    shell_program "$(command -v "$name")"
    followed=0 started=0
    for i in $(seq 1 20); do
        mkdir -p "$WORK/$name-$i"
        to_shell || break
        # The shell starts where the one before it ended.
        if [ "$i" -gt 1 ] && wait_for "$PROMPT $WORK/$name-$((i - 1))" 1; then
            started=$((started + 1))
        fi
        type_text "cd $WORK/$name-$i; exit"
        tmx send-keys -t main Enter
        shown_as "$name-$i" && followed=$((followed + 1))
    done
    check "$name: after cd DIR; exit the status line names files there, $followed times of 20" \
        test "$followed" = 20
    # Asleep while the shell idles: the program's context switches over 5 s.
    check "$name: the shell runs again" to_shell
    if wait_for "$PROMPT $WORK/$name-20" 1; then started=$((started + 1)); fi
    check "$name: the next shell started where the last ended, $started times of 20" \
        test "$started" = 20
    pid=$(program_pid)
    switches() { awk '/ctxt_switches/ { n += $2 } END { print n }' "/proc/$pid/status"; }
    before=$(switches)
    sleep 5
    woke=$(($(switches) - before))
    check "$name: the waiting program woke $woke times in 5 s (at most 10)" test "$woke" -le 10
    type_text "exit"
    tmx send-keys -t main Enter
    wait_for "[ ESC ]..Top Menu"
    step Escape "TOP MENU" && step f "│ Load" && step l "FILE: *.RVX"
    check "$name: the file box lists where the shell ended" step Enter "/$name-20/*.RVX]"
    press Escape Escape Escape
    press C-c
    check "$name: the program ends" wait_for "EXIT=0"
done

# --- exec of a setuid program keeps its privileges ---
# As an unprivileged user, with a setuid-root copy of id: inside the shell
# the copy runs with euid 0 (a traced shell ran it without).
SUID=$(mktemp -d "${TMPDIR:-/tmp}/kt4820-suid.XXXXXX")
at_exit 'rm -rf "$SUID"'
chmod 755 "$SUID"
mkdir "$SUID/home"
cp "$(command -v id)" "$SUID/id"
chmod 4755 "$SUID/id"
chown 65534:65534 "$SUID/home"
if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null; then
    echo "skip: the setuid check needs root and setpriv to run the program as another user"
else
    start_session 80 24 "cd $SUID/home; setpriv --reuid=65534 --regid=65534 --clear-groups \
        env HOME=$SUID/home SHELL=/bin/sh PS1=\"$PROMPT \" KT4820_BACKUP_DIR=$SUID/home/b \
        XDG_CONFIG_HOME=$SUID/home XDG_STATE_HOME=$SUID/home $BIN; echo EXIT=\$?; sleep 600"
    wait_for "NONAME.RVX" 5
    to_shell
    type_text "exec $SUID/id > $SUID/home/id.out"
    tmx send-keys -t main Enter
    wait_for "[ ESC ]..Top Menu"
    check "setuid: the program runs as another user" grep -q "^uid=65534" "$SUID/home/id.out"
    check "setuid: the copy of id exec'd in the shell has euid 0" grep -q "euid=0(root)" "$SUID/home/id.out"
    press C-c
    wait_for "EXIT=0"
fi

# --- hostile shells ---
mkdir "$WORK/a-directory"
printf '#!/bin/sh\n' >"$WORK/not-runnable"
chmod 644 "$WORK/not-runnable"
for shell in /nonexistent "$WORK/a-directory" "$WORK/not-runnable"; do
    case $shell in
        /nonexistent) why="No such file or directory" ;;
        */a-directory) why="Is a directory" ;;
        *) why="Permission denied" ;;
    esac
    shell_program "$shell"
    step Escape "TOP MENU" && step f "│ Load" && press d
    said=$(pane | tr -s ' \n' '  ')
    check "SHELL=$shell: said, with the reason" \
        grep -qF "cannot start the shell $shell: $why" <<<"$said"
    check "SHELL=$shell: the screen stayed" wait_for "KT-4820(FOR VR-30)" 1
    press C-c
    check "SHELL=$shell: the program goes on to its end" wait_for "EXIT=0"
done
# With an option: a command line, followed as any sh.
mkdir "$WORK/traced"
shell_program "/bin/sh -x"
to_shell
check "SHELL='/bin/sh -x': the option is taken" wait_for "+ "
type_text "cd $WORK/traced; exit"
tmx send-keys -t main Enter
check "SHELL='/bin/sh -x': cd DIR; exit followed" shown_as traced
press C-c
wait_for "EXIT=0"

# --- no job left on the terminal ---
# A cat reading the terminal in the shell when the program is killed, or
# crashes: the cat and the shell go, the line typed next reaches neither,
# and the terminal's modes are as they were.
for case in "sh TERM" "bash TERM" "sh SEGV" "bash ABRT"; do
    name=${case% *} sig=${case#* }
    shell_program "$(command -v "$name")"
    to_shell
    type_text "cat > $WORK/caught-$name-$sig"
    tmx send-keys -t main Enter
    shell=$(pgrep -P "$(program_pid)")
    eventually pgrep -P "$shell" -x cat >/dev/null
    cat=$(pgrep -P "$shell" -x cat)
    check "$name, SIG$sig: the program ends" end_by "$sig"
    type_text "typed after the end"
    tmx send-keys -t main Enter
    check "$name, SIG$sig: the cat and the shell are gone" \
        eventually sh -c "! kill -0 $cat 2>/dev/null && ! kill -0 $shell 2>/dev/null"
    check "$name, SIG$sig: the next line reached no job" \
        sh -c "! grep -q 'typed after' '$WORK/caught-$name-$sig'"
    check "$name, SIG$sig: terminal modes as before" terminal_restored
done

finish
