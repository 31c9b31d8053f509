#!/usr/bin/env bash
# kt4820-radio --demo as a new user tries it, from the build tree and
# installed: the full screen comes up on the simulated radio (the words after
# --demo reach the program, Port #1 is the radio for this run only, whatever
# the configuration says), a read brings the sample plan, a save lands where
# the demo was started and is named at the end; and however the demo ends
# (quit, Ctrl+C through the unsaved-changes guard, SIGTERM to the radio, the
# terminal hung up) no process, link or lock is left behind. make demo runs
# it in the caller's directory.
source "$(dirname "$0")/lib.sh"

SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
RADIO="$BUILD/kt4820-radio"
LOCKS="$WORK/locks"
DEMO_TMP="$WORK/tmp"
mkdir -p "$LOCKS" "$DEMO_TMP" "$WORK/plans" "$CONFIG_DIR"
# A configuration naming another Port #1: the demo's run must not use it,
# nor change it.
printf 'port1 = /dev/kt4820-no-such-port\n' >"$CONFIG_DIR/kt4820.conf"
cp "$CONFIG_DIR/kt4820.conf" "$WORK/conf.before"

# start_demo DIR WORDS...: the demo (RADIO) started in DIR in the pane; its
# exit status shows as DEMO-EXIT=N, and the terminal modes after it are kept.
start_demo() {
    local dir=$1
    shift
    start_session 80 24 "cd $dir; stty -g > $WORK/stty.before; \
        TMPDIR=$DEMO_TMP KT4820_LOCK_DIR=$LOCKS $RADIO $*; s=\$?; \
        stty -g > $WORK/stty.after; echo DEMO-EXIT=\$s; sleep 600"
}
# The radio's and the program's process ids, once both run.
demo_pids() {
    local i=0
    RADIO_PID= PROGRAM_PID=
    while [ "$i" -lt 100 ]; do
        RADIO_PID=$(pgrep -P "$(tmx display -p -t main '#{pane_pid}')" -x kt4820-radio)
        [ -n "$RADIO_PID" ] && PROGRAM_PID=$(pgrep -P "$RADIO_PID" -x kt4820)
        [ -n "$PROGRAM_PID" ] && return 0
        sleep 0.05
        i=$((i + 1))
    done
    return 1
}
gone() { ! kill -0 "$1" 2>/dev/null; }
no_lock() { test -z "$(ls -A "$LOCKS")"; }
nothing_left() { # nothing_left HOW: no process, link or lock of the demo
    check "$1: the radio has ended" eventually gone "$RADIO_PID"
    check "$1: ... and the program" eventually gone "$PROGRAM_PID"
    check "$1: the link and its directory are gone" test -z "$(ls -A "$DEMO_TMP")"
    check "$1: no lock is left" no_lock
}
# A demo still running when the script ends is ended as a user would end
# it from outside: SIGTERM to its radio.
at_exit '[ -n "${RADIO_PID:-}" ] && kill "$RADIO_PID" 2>/dev/null'

# From the build tree, with a word for the program.
start_demo "$WORK/plans" --demo /V40
check "the words after --demo reach the program: /V40" wait_for "KT-4820(FOR VR-40)" 10
check "the radio runs the program" demo_pids
link=$(ls "$DEMO_TMP"/kt4820-demo.*/radio 2>/dev/null)
check "Port #1 is the radio's link: KT4820_COM1 in the program's environment" \
    bash -c "tr '\0' '\n' </proc/$PROGRAM_PID/environ | grep -qx 'KT4820_COM1=$link'"
check "... a link to the radio's pseudo-terminal" bash -c "[ -L '$link' ] && [ -c '$link' ]"
press Escape c
press t
check "a read (PC <- TR) starts" wait_for "Receiving o" 5
check "... and brings the radio's image, at the line rate" wait_for "Read 880 bytes from the radio in " 20
press Escape s m
check "the radio holds the sample plan" wait_for "║  1 ║ 135.275 │  >  │ PAO-ATI │"
check "the lock of the port went with the read" eventually no_lock
press Escape f s
check "the Save box comes up" wait_for "FILE: "
press_text "fieldday"
press Enter
check "saved" wait_for "Saved fieldday.RVX" 3
check "... in the directory the demo was started in" test -s "$WORK/plans/fieldday.RVX"
press C-c
check "Ctrl+C with nothing unsaved ends the demo, with the program's status" wait_for "DEMO-EXIT=0" 10
check "... the terminal as it was" cmp -s "$WORK/stty.before" "$WORK/stty.after"
check "... and the demo names what was saved where" bash -c \
    'tmux -L "$1" capture-pane -p -J -t main | grep -qxF "saved in $2:" &&
     tmux -L "$1" capture-pane -p -t main | grep -qxF "  fieldday.RVX"' _ "$SOCKET" "$WORK/plans"
nothing_left "quit"
check "the configuration is as it was, and no other file was written" \
    bash -c "cmp -s '$WORK/conf.before' '$CONFIG_DIR/kt4820.conf' && [ \"\$(ls -A '$CONFIG_DIR')\" = kt4820.conf ]"

# The other ways a demo ends.
for how in "Ctrl+C, unsaved changes discarded" "SIGTERM to the radio" "the terminal hung up"; do
    start_demo "$WORK/plans" --demo
    wait_for "NONAME.RVX" 10 && demo_pids || fail "$how: the demo comes up"
    case $how in
        Ctrl*)
            press Escape s m
            press Down 1 2 1 . 5 Enter
            check "$how: a change" wait_for "NONAME.RVX [modified]"
            press C-c
            check "$how: the guard asks" wait_for "The image has changes that are not saved."
            press d
            ;;
        SIGTERM*) kill -TERM "$RADIO_PID" ;;
        *) tmx kill-session -t main ;;
    esac
    if [ "$how" != "the terminal hung up" ]; then
        check "$how: the demo ends" wait_for "DEMO-EXIT=" 10
        check "$how: ... the terminal as it was" cmp -s "$WORK/stty.before" "$WORK/stty.after"
    fi
    nothing_left "$how"
done

# Bad command lines, and a radio without its program.
rc=$(rc_of "$RADIO" --link "$WORK/l" --demo)
check "--link with --demo: exit 2, said in words" bash -c "[ $rc = 2 ] && grep -q 'do not go with it' '$WORK/err'"
mkdir -p "$WORK/alone"
cp "$RADIO" "$BUILD/Sample.RVX" "$WORK/alone/"
rc=$(rc_of "$WORK/alone/kt4820-radio" --demo)
check "no kt4820 beside the radio: exit 1, naming it" \
    bash -c "[ $rc = 1 ] && grep -qF '$WORK/alone/kt4820 cannot run' '$WORK/err'"
check "... and nothing made" test -z "$(ls -A "$DEMO_TMP")"

# Installed: the program and the sample plan found from bin/ (the radio at
# ten times the line rate, to be quick).
cmake --install "$BUILD" --prefix "$WORK/prefix" >/dev/null
check "the sample plan is installed" cmp -s "$WORK/prefix/share/kt4820/Sample.RVX" "$SOURCE_DIR/data/Sample.RVX"
RADIO="$WORK/prefix/bin/kt4820-radio"
start_demo "$WORK/plans" --baud 24000 --demo
check "installed: the screen comes up" wait_for "NONAME.RVX" 10
check "installed: the radio runs the program" demo_pids
check "... it is the installed kt4820" test "$(readlink "/proc/$PROGRAM_PID/exe")" = "$WORK/prefix/bin/kt4820"
press Escape c
press t
check "installed: a read brings the sample plan" wait_for "Read 880 bytes from the radio in " 10
press Escape s m
check "... its channels" wait_for "│ PAO-ATI │"
press C-c
press d
check "installed: the demo ends" wait_for "DEMO-EXIT=0" 10
nothing_left "installed"

# make demo: the demo of the build tree, in the directory make was called
# from, with ARGS.
plan=$(cd "$WORK/plans" && make -s -n -C "$SOURCE_DIR" demo BUILD="$BUILD" ARGS="/V40 /EXPERT")
check "make demo runs kt4820-radio --demo with ARGS where make was called" \
    grep -qxF "cd \"$WORK/plans\" && \"$BUILD/kt4820-radio\" --demo /V40 /EXPERT" <<<"$plan"

finish
