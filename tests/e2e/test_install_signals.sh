#!/usr/bin/env bash
# The installed layout finds its default images; SIGTERM and SIGHUP give the
# terminal back as it was.
source "$(dirname "$0")/lib.sh"

SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)

# make install: a Release build of its own, installed stripped.
plan=$(make -s -n -C "$SOURCE_DIR" install PREFIX="$WORK/p" BUILD="$WORK/b")
check "make install builds a Release build" grep -q -- "-DCMAKE_BUILD_TYPE=Release" <<<"$plan"
check "... and installs it stripped under PREFIX" grep -q -- "--install $WORK/b-release --strip --prefix $WORK/p" <<<"$plan"

cmake --install "$BUILD" --strip --prefix "$WORK/prefix" >/dev/null
check "installed program" test -x "$WORK/prefix/bin/kt4820"
check "... stripped" bash -c "! readelf -S '$WORK/prefix/bin/kt4820' | grep -q -e '\.symtab' -e '\.debug_info'"
check "installed images" test -f "$WORK/prefix/share/kt4820/Air_usa.INI" -a -f "$WORK/prefix/share/kt4820/Air_othr.INI"
check "installed man page" test -f "$WORK/prefix/share/man/man1/kt4820.1"
check "installed bash completion, offering the modes" bash -c "
    source '$WORK/prefix/share/bash-completion/completions/kt4820'
    COMP_WORDS=(kt4820 --ch); COMP_CWORD=1; _kt4820; [ \"\${COMPREPLY[*]}\" = --check ]"
check "... and every option that --help names" bash -c "
    source '$WORK/prefix/share/bash-completion/completions/kt4820'
    COMP_WORDS=(kt4820 --); COMP_CWORD=1; _kt4820
    for o in \$('$BIN' --help | grep -o -- '--[a-z]*' | sort -u); do
        [[ \" \${COMPREPLY[*]} \" == *\" \$o \"* ]] || { echo \"not offered: \$o\"; exit 1; }
    done"
check "installed bash completion of kt4820-radio, beside it" bash -c "
    source '$WORK/prefix/share/bash-completion/completions/kt4820-radio'
    COMP_WORDS=(kt4820-radio --fa); COMP_CWORD=1; _kt4820_radio; [ \"\${COMPREPLY[*]}\" = --fault ]"
SAVED_BIN=$BIN; BIN="$WORK/prefix/bin/kt4820"; start_program 80 24 "/OTHER"; BIN=$SAVED_BIN
expect_screen "NONAME.RVX"
check "no FILE ERROR from the installed layout" sh -c "! tmux -L $SOCKET capture-pane -p -t main | grep -q 'FILE ERROR'"
press C-c
expect_screen "EXIT=0"

# Without its default image the installed program names where it looked.
rm "$WORK/prefix/share/kt4820/Air_usa.INI"
SAVED_BIN=$BIN; BIN="$WORK/prefix/bin/kt4820"; start_program 80 24; BIN=$SAVED_BIN
expect_screen "EXIT=1"
check "the missing image is named under share/kt4820" \
    bash -c "tmux -L $SOCKET capture-pane -p -J -t main | grep -qF 'FILE ERROR:$WORK/prefix/share/kt4820/Air_usa.INI'"

for sig in TERM HUP INT; do
    start_program 80 24
    expect_screen "NONAME.RVX"
    press Escape
    expect_screen "TOP MENU"
    kill -"$sig" "$(pgrep -P "$(tmx display -p -t main '#{pane_pid}')" -x kt4820)"
    expect_screen "EXIT="
    check "SIG$sig ends the program and restores the terminal" terminal_restored
done

finish
