#!/usr/bin/env bash
# Files and the system in a real terminal: Load through the dialog from a
# subdirectory, Save under a new name and back byte for byte, Save into a
# read-only directory, printing through the printer command, and the shell.
source "$(dirname "$0")/lib.sh"

status_row() { pane_row 24; }
wait_for_either() { # TEXT1 TEXT2: one of them within 3 s
    local i
    for ((i = 0; i < 60; i++)); do
        if pane | grep -qF -e "$1" -e "$2"; then return 0; fi
        sleep 0.05
    done
    return 1
}
wait_for_row() { # ROW TEXT
    local i
    for ((i = 0; i < 60; i++)); do
        if pane_row "$1" | grep -qF -- "$2"; then return 0; fi
        sleep 0.05
    done
    return 1
}
pane_lacks() { ! pane | grep -qF -- "$1"; }
clear_field() { # Home, then Del until the field shows nothing more to delete
    local i before
    press Home
    for ((i = 0; i < 300; i++)); do
        before=$(screen_now)
        tmx send-keys -t main Delete
        wait_changed "$before" 1 || return 0
    done
}

mkdir -p "$WORK/sub" "$WORK/ro"
cp "$BUILD/Air_othr.INI" "$WORK/sub/radio.rvx"
RO_MOUNTED=0
cleanup_mount() { if [ "$RO_MOUNTED" = 1 ]; then umount "$WORK/ro" 2>/dev/null; fi; }
at_exit cleanup_mount

# run_in_work W H ENV...: the program in $WORK with the environment given.
run_in_work() {
    local w=$1 h=$2
    shift 2
    start_session "$w" "$h" "cd $WORK; env SHELL=/bin/sh $* $BIN; echo EXIT=\$?; sleep 600"
    wait_for "KT-4820(FOR VR-30)" || fail "the program did not start"
}

run_in_work 80 24 "KT4820_PRINT_COMMAND=\"tee $WORK/printed.txt\""

# Load: Enter lists the directory; sub is the third row ("..", ro, sub).
press Escape f l
expect_screen "FILE: *.RVX"
press Enter
expect_screen "[-/-]"
press Down Down Enter
expect_screen "radio   .rvx"
press Enter
expect_screen "sub/radio.rvx"
press Enter
check "loaded from the subdirectory, its name on the status line" \
    wait_for "$WORK/sub/radio.rvx"
status_row | grep -qF "$WORK/sub/radio.rvx" || fail "status line: $(status_row)"

# Save under a new name; the saved file is the loaded one byte for byte. The
# walk ended in sub, which is now current. (A name with a point anywhere,
# also in a directory such as $WORK's, gets no ".RVX", so the names typed
# here are plain.)
press Escape f s
expect_screen "FILE: $(printf '%s' "$WORK/sub/radio.rvx" | tail -c 36)"
clear_field
press_text "new"
press Enter
check "saved under the new name, .RVX added" wait_for "new.RVX"
check "the file is in the directory the walk ended in" test -f "$WORK/sub/new.RVX"
check "the saved file equals the loaded one" cmp -s "$WORK/sub/new.RVX" "$WORK/sub/radio.rvx"

# Load it again and save it once more: the same bytes.
press Escape f l
clear_field
press_text "new"
press Enter
press Escape f s
clear_field
press_text "again"
press Enter
expect_screen "again.RVX"
check "reloaded and saved again byte for byte" cmp -s "$WORK/sub/new.RVX" "$WORK/sub/again.RVX"

# Save into a read-only directory: a read-only mount (root gets through
# permission bits), else permission bits.
if [ "$(id -u)" = 0 ]; then
    mount -t tmpfs -o ro tmpfs "$WORK/ro" 2>/dev/null && RO_MOUNTED=1
else
    chmod 555 "$WORK/ro" && RO_MOUNTED=2
fi
if [ "$RO_MOUNTED" != 0 ]; then
    press Escape f s
    clear_field
    press_text "../ro/x.RVX"
    press Enter
    check "read-only directory: its error" wait_for_either "ERROR: Permisson denied" "ERROR: Path/File access error"
    check "nothing written there" test -z "$(ls -A "$WORK/ro")"
    press x
    check "the current name unchanged" wait_for "again.RVX"
    # The image unchanged: saved elsewhere it is the same file.
    press Escape f s
    clear_field
    press_text "after"
    press Enter
    expect_screen "after.RVX"
    check "the image unchanged by the failed save" cmp -s "$WORK/sub/after.RVX" "$WORK/sub/new.RVX"
else
    echo "skipped: no read-only directory can be made here"
fi

# Print > Current: the pull-down stays open; the text reached the command.
press Escape p c
check "printed text arrived" eventually test -s "$WORK/printed.txt"
check "the printer command has ended" eventually bash -c "! pgrep -f '^tee $WORK/printed.txt' >/dev/null"
check "Print pull-down still open" wait_for " Current "
check "no printed line ends in a blank" sh -c "! grep -q ' \$' '$WORK/printed.txt'"
check "the printout ends with an empty line" test "$(tail -c 2 "$WORK/printed.txt" | od -An -c | tr -d ' ')" = '\n\n'
check "the command's own output stayed off the screen" pane_lacks "MEMORY ch"
press Escape Escape

# The shell: starts in the working directory; cd /tmp; exit; the same screen.
press Escape f d
tmx send-keys -t main "echo IN-\$(pwd)-X" Enter
expect_screen "IN-$WORK-X"
tmx send-keys -t main "cd /tmp && echo CD-DONE" Enter
expect_screen "CD-DONE"
tmx send-keys -t main "exit" Enter
expect_screen "[ ESC ]..Top Menu"
check "back on the same screen: the status line" wait_for "after.RVX"
check "the shell's text is gone" pane_lacks "IN-"
press Escape f d
tmx send-keys -t main "echo IN-\$(pwd)-X" Enter
expect_screen "IN-/tmp-X"
# The terminal grows while the shell runs: the program comes back at the new size.
resize 100 30
tmx send-keys -t main "exit" Enter
expect_screen "[ ESC ]..Top Menu"
check "the status line on the new last row" wait_for_row 30 "after.RVX"
press C-c
expect_screen "EXIT=0"

# Printer commands that fail.
for case in "false:Device I/O error" "no-such-printer-kt4820:Device unavailable"; do
    run_in_work 80 24 "KT4820_PRINT_COMMAND=${case%%:*}"
    press Escape p c
    expect_screen "ERROR: ${case#*:}"
    check "the Print pull-down stays open after '${case%%:*}'" wait_for " Current "
    press C-c
    expect_screen "EXIT=0"
done

finish
