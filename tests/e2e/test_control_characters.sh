#!/usr/bin/env bash
# No escape sequence is ever written raw: each control character of either
# set (C0, DEL, C1), from every source a message quotes (the configuration
# file, file names, the cells of a channel list, device names), comes to
# standard error written out ("\e", "\x07", "\xC2\x9B"), and the full
# screen's status line shows it so too. The terminal's title is not changed
# by a configuration line that would set it.
source "$(dirname "$0")/lib.sh"

cd "$WORK" || exit 1
cp "$BUILD/Air_usa.INI" plan.RVX
mkdir -p "$CONFIG_DIR"

# Every control character, as bytes (NUL and the line end cannot stand in
# a name or a line, "/" would split a name).
controls=()
for c in $(seq 1 31) 127; do [ "$c" = 10 ] || controls+=("$(printf "\\x$(printf %02x "$c")")"); done
for c in $(seq 128 159); do controls+=("$(printf "\\xc2\\x$(printf %02x "$c")")"); done

# How a message writes the character out.
written() {
    case "$1" in
        $'\t') printf '\\t' ;;
        $'\r') printf '\\r' ;;
        $'\e') printf '\\e' ;;
        *) printf '%s' "$1" | od -An -tx1 | tr -d ' \n' | sed 's/\(..\)/\\x\1/g' | tr a-f A-F ;;
    esac
}
# True when FILE holds a control character as itself (the line ends aside).
raw_control() { LC_ALL=C grep -qP '[\x00-\x09\x0B-\x1F\x7F]|\xC2[\x80-\x9F]' "$1"; }
clean() { ! raw_control "$WORK/err"; }

cases=0
for c in "${controls[@]}"; do
    w=$(written "$c")
    name=$(printf '%s' "$c" | od -An -tx1 | tr -d ' ')
    # The configuration file: a value the program says it leaves out.
    printf 'model = X%sY\n' "$c" >"$CONFIG_DIR/kt4820.conf"
    run --check plan.RVX
    # (a DOS end-of-file byte ends the file there)
    [ "$c" = $'\x1a' ] && w1a="X" || w1a="X${w}Y"
    check "configuration, $name: written out" err_has "model: '$w1a' is not V40 or V30"
    check "configuration, $name: nothing raw" clean
    rm -f "$CONFIG_DIR/kt4820.conf"
    # A file name in a message.
    run --export "a${c}b.RVX"
    check "file name, $name: written out" err_has "a${w}b.RVX: File not found"
    check "file name, $name: nothing raw" clean
    # A device name in a message.
    run --read out.RVX --port "$WORK/dev${c}x" --quiet
    check "device name, $name: written out" err_has "dev${w}x: no such device"
    check "device name, $name: nothing raw" clean
    # A cell of a channel list (a C0 character but the tab is binary data:
    # the list is refused without quoting it).
    printf 'channel,frequency,comment\n2,121.5,"A%sB"\n' "$c" >list.csv
    run --import list.csv --into plan.RVX --output new.RVX
    if [ "$c" = $'\t' ] || [ "$c" = $'\x7f' ] || [ "$(printf '%s' "$c" | wc -c)" -gt 1 ]; then
        check "cell, $name: written out" err_has "comment A${w}B: a comment takes only"
    elif [ "$c" = $'\r' ]; then
        check "cell, $name: refused as a line end" err_has "a quoted field holds a line end"
    else
        check "cell, $name: refused as binary data" err_has "the file holds binary data, not text"
    fi
    check "cell, $name: nothing raw" clean
    cases=$((cases + 1))
done
check "every control character tried ($cases)" test "$cases" = 63

# Bytes that are not UTF-8 (a lone 9Bh is a terminal's CSI too), in a cell
# and in a file name.
no_stray() { ! LC_ALL=C grep -qP '[\x80-\xFF]' "$WORK/err"; }
printf 'channel,frequency,comment\n2,121.5,"A\x9bB\xffC"\n' >list.csv
run --import list.csv --into plan.RVX --output new.RVX
check "cell, bytes not UTF-8: written out" err_has 'comment A\x9BB\xFFC: a comment takes only'
check "cell, bytes not UTF-8: none as itself" no_stray
run --export $'a\x9bb.RVX'
check "file name, bytes not UTF-8: written out" err_has 'a\x9Bb.RVX: File not found'
check "file name, bytes not UTF-8: none as itself" no_stray

# The full screen: a configuration line that would set the terminal's title
# shows written out on the status line, and the title stays.
printf 'model = \e]0;pwned\a\n' >"$CONFIG_DIR/kt4820.conf"
start_program 80 24 "plan.RVX"
check "status line: the configuration's line written out" wait_for "'\\e]0;pwned\\x07' is not V40"
check "the terminal's title unchanged" test "$(tmx display -p -t main '#{pane_title}')" != pwned
press x
press Escape f q
expect_screen "EXIT=0"
rm -f "$CONFIG_DIR/kt4820.conf"

# A file name of the command line with an escape in it: the status line
# shows it written out.
cp plan.RVX $'t\e[2Jx.RVX'
start_session 80 24 "cd $WORK; n=\$(printf \"t\\\\033[2Jx.RVX\"); $BIN \"\$n\"; echo EXIT=\$?; sleep 600"
check "status line: the file's name written out" wait_for 't\e[2Jx.RVX'
press Escape f q
expect_screen "EXIT=0"
finish
