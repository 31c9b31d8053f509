#!/usr/bin/env bash
# Start-up in a real terminal: the banner, the status line, Ctrl+C, the usage
# line, running without a terminal, and a missing default image.
source "$(dirname "$0")/lib.sh"

for size in "80 25" "80 24"; do
    set -- $size
    rows=$2
    start_session "$1" "$2" "sleep 0.5; cd $WORK; stty -g > $WORK/stty.before; $BIN; s=\$?; stty -g > $WORK/stty.after; echo EXIT=\$s; sleep 600"
    tmx pipe-pane -o -t main "cat >> $WORK/output.$rows"
    expect_screen "NONAME.RVX"
    status=$(pane_row "$rows")
    check "status line at $1x$2 ends with the title and one blank" \
        test "$status" = "NONAME.RVX$(printf '%51s' '')KT-4820(FOR VR-30)"
    check "banner was drawn at $1x$2" grep -q "RAVO RVX-3(Ravo Cloning Format-3) cloning software" "$WORK/output.$rows"
    check "title line of the banner" grep -q "KT-4820(FOR VR-30)Ver.1.0" "$WORK/output.$rows"
    press C-c
    expect_screen "EXIT=0"
    check "terminal modes restored after Ctrl+C" terminal_restored
done

# The usage line prints on standard error with status 2, terminal or not,
# after a line that names the word at fault.
for args in "/V40 /V30" "/HELP" "/" "-help" "/V40/EXPERT"; do
    out=$("$BIN" $args 2>&1 </dev/null)
    code=$?
    check "usage for '$args'" test "$code" = 2 -a "$(sed -n 2,\$p <<<"$out")" = " usage: kt4820 /EXPERT /OTHER [/USA] [userfile[.RVX]]"
    check "... after the word at fault" test "$(sed -n 1p <<<"$out" | cut -d: -f2)" = " ${args##* }"
done

# --help is the modes' usage, the full screen's among it, on standard output.
out=$("$BIN" --help 2>/dev/null </dev/null)
code=$?
check "--help: status 0, every mode and the full screen" \
    bash -c "[ $code = 0 ] && grep -q -- '--diff A.RVX B.RVX' <<<'$out' && grep -qF '[/V30|/V40]' <<<'$out'"
# -h, as most programs take it, is --help.
short=$("$BIN" -h 2>&1 </dev/null)
code=$?
check "-h: status 0 and the --help usage" test "$code" = 0 -a "$short" = "$out"

# Without a terminal: one line on standard error and status 1.
out=$("$BIN" 2>&1 </dev/null | cat)
code=$("$BIN" </dev/null >/dev/null 2>&1; echo $?)
check "no terminal: status 1" test "$code" = 1
check "no terminal: one clear line" test "$out" = "kt4820: standard input and output must be a terminal"
start_session 80 25 "TERM=no-such-terminal $BIN; echo EXIT=\$?; sleep 600"
expect_screen "EXIT=1"
check "unknown TERM named" wait_for "has no terminfo entry"

# A program directory without its default image.
mkdir -p "$WORK/lonely"
cp "$BIN" "$WORK/lonely/kt4820"
start_session 80 25 "cd $WORK; $WORK/lonely/kt4820; echo EXIT=\$?; sleep 600"
expect_screen "EXIT=1"
check "FILE ERROR names the path, readable after the end" wait_for "FILE ERROR:$WORK/lonely/Air_usa.INI"

# A missing command-line file: the default image and the error at once.
start_program 80 25 "nothere.RVX"
expect_screen "ERROR: File not found"
press x
expect_screen "NONAME.RVX"
press C-c
expect_screen "EXIT=0"

finish
