#!/usr/bin/env bash
# Arranging channels and keeping edits: Ins between two channels, Save and
# reload; Ctrl+C asks about unsaved changes; SIGTERM leaves a backup that
# loads to the same image; a read from the radio leaves a backup equal to
# the radio's image, and the image read counts as changed.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clone_lib.sh"

data() { sed -n "$2p" "$1" | cut -c7-38; }  # channel N is on line N + 2

# 1. Channel 2 at 121.500 MHz, then Ins at channel 2: channel 2 unused, the
# old channels 2 to 49 one down.
start_program 80 24
expect_screen "NONAME.RVX"
press Escape s m
expect_screen "[MEMORY ch]"
press Down 1 2 1 . 5 Enter
expect_screen "║  2 ║ 121.500 │"
press Insert
expect_screen "║  3 ║ 121.500 │"
expect_screen "║  2 ║ INHIBIT │"
expect_screen "NONAME.RVX [modified]"
press Escape f s
expect_screen "FILE: NONAME.RVX"
press t o w e r
press Enter
check "saved: the status line confirms it, without [modified]" \
    wait_for "Saved tower.RVX$(printf '%46s' '')KT-4820(FOR VR-30)"
check "channel 2 of the file is the new, unused one" \
    test "$(data "$WORK/tower.RVX" 4)" = "40001180001180000000000000000000"
check "channel 3 of the file is the old channel 2" \
    test "$(data "$WORK/tower.RVX" 5)" = "00001215001180000000000000000000"
ok=1
for n in $(seq 3 49); do
    [ "$(data "$WORK/tower.RVX" $((n + 3)))" = "$(data "$IMAGE_A" $((n + 2)))" ] || ok=0
done
check "... and so on down to channel 50" test "$ok" = 1
press Escape f q
expect_screen "EXIT=0"

# Reloaded, the table shows the moved channels; undo and redo take the
# insert back and make it again.
start_program 80 24 "tower.RVX"
expect_screen "tower.RVX"
press Escape s m
expect_screen "║  2 ║ INHIBIT │"

# 2. Ctrl+C with an unsaved change asks; Esc goes back to the table.
press Down Delete
check "Del: the old channel 2 is back at channel 2" wait_for "║  2 ║ 121.500 │"
press C-c
expect_screen "The image has changes that are not saved."
press Escape
check "Esc: the box goes, the program runs on" wait_gone "not saved"
expect_screen "tower.RVX [modified]"
press C-z
expect_screen "║  2 ║ INHIBIT │"
check "undone to the saved image: not modified" wait_for "tower.RVX$(printf '%52s' '')KT-4820"
press C-y
check "redone" wait_for "║  2 ║ 121.500 │"
press C-c
expect_screen "The image has changes that are not saved."
press d
expect_screen "EXIT=0"

# 3. SIGTERM with the unsaved change: a backup of the image as it is.
start_session 80 24 "cd $WORK; echo \$\$ > $WORK/pid; exec $BIN tower.RVX"
expect_screen "tower.RVX"
press Escape s m Down Delete
expect_screen "tower.RVX [modified]"
kill -TERM "$(cat "$WORK/pid")"
check "SIGTERM: a backup appears" eventually bash -c "ls $BACKUPS/*_unsaved_VR30.RVX >/dev/null 2>&1"
backup=$(ls "$BACKUPS"/*_unsaved_VR30.RVX 2>/dev/null | head -1)
check "... private to the user" test "$(stat -c %a "$backup")" = 600
check "... in a private directory" test "$(stat -c %a "$BACKUPS")" = 700
check "... holding the image after the Del: channel 3 of the file at channel 2" \
    test "$(data "$backup" 4)" = "$(data "$WORK/tower.RVX" 5)"
ok=1
for n in $(seq 3 49); do
    [ "$(data "$backup" $((n + 2)))" = "$(data "$WORK/tower.RVX" $((n + 3)))" ] || ok=0
done
check "... and the channels below it one up" test "$ok" = 1
start_program 80 24 "$backup"
check "the backup loads" wait_for "_unsaved_VR30"
press Escape s m
check "... to the same image" wait_for "║  2 ║ 121.500 │"
press Escape f q
expect_screen "EXIT=0"

# 4. A read from the radio leaves a backup equal to the radio's image.
start_radio line --image "$IMAGE_V"
start_linked_program
clone t
check "the read ends" wait_ends 1
check "a backup of the read appears" eventually bash -c "ls $BACKUPS/*_read_VR30.RVX >/dev/null 2>&1"
check "... equal to the radio's image" cmp -s "$(ls "$BACKUPS"/*_read_VR30.RVX | head -1)" "$IMAGE_V"
check "the status line confirms the read" status_starts "Read 880 bytes from the radio in "
# The radio's image is in no file the user saved: it counts as changed.
press Right
check "after the read the image counts as changed" status_starts "NONAME.RVX [modified]"
press C-c
check "... so Ctrl+C asks first" wait_for "The image has changes that are not saved."
press d
expect_screen "EXIT=0"
stop_all_radios
finish
