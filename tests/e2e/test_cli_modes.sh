#!/usr/bin/env bash
# The command-line modes against the simulated radio: --read, --write,
# --check and --diff from a script (no terminal), and Ctrl+C and the progress
# bar on a terminal (tmux).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clone_lib.sh"

cd "$WORK" || exit 1
export KT4820_COM1="$WORK/line"
frames_seen() { grep -cE 'receive request|send announcement' "$WORK/line.log"; }

start_radio line --image "$IMAGE_V" --store "$WORK/stored.RVX"

# --read, then --diff against the image the radio holds.
run --read "$WORK/read.RVX"
check "--read: exit 0" rc_is 0
check "--read: the file is saved" test -s "$WORK/read.RVX"
check "--read: the image read is also kept as a backup" \
    bash -c "cmp -s '$WORK/read.RVX' $BACKUPS/*_read_VR30.RVX"
run --diff "$WORK/read.RVX" "$IMAGE_V"
check "--diff of the image read and the radio's: exit 0, no line" \
    bash -c "[ \"\$(cat '$WORK/rc')\" = 0 ] && [ ! -s '$WORK/out' ]"

# Progress on standard error that is not a terminal: one line per 10%.
run --read "$WORK/read2.RVX"
steps=$(sed -n 's/^kt4820: reading: \([0-9]*\)% .*/\1/p' "$WORK/err" | tr '\n' ' ')
check "--read: progress lines at 10% steps ($steps)" test "$steps" = "10 20 30 40 50 60 70 80 90 100 "
check "--read: ends with one line saying where the image went" \
    test "$(tail -1 "$WORK/err")" = "kt4820: saved $WORK/read2.RVX"
run --read "$WORK/read3.RVX" --quiet
check "--read --quiet: nothing on standard error" test ! -s "$WORK/err"

# An existing file is kept without --force, and nothing is read.
cp "$IMAGE_A" "$WORK/keep.RVX"
before=$(frames_seen)
run --read "$WORK/keep.RVX"
check "--read over a file: exit 1" rc_is 1
check "--read over a file: says why" err_has "keep.RVX exists"
check "--read over a file: the file is untouched" cmp -s "$IMAGE_A" "$WORK/keep.RVX"
check "--read over a file: nothing went on the line" test "$(frames_seen)" = "$before"
run --read "$WORK/keep.RVX" --force
check "--read --force: replaces the file" cmp -s "$IMAGE_V" "$WORK/keep.RVX"

# --write of an edited file: the radio holds it byte for byte.
with_frequency "$IMAGE_V" 3 121500 "$WORK/edited.RVX"
run --diff "$IMAGE_V" "$WORK/edited.RVX"
check "--diff of the edit: exit 1 and the cell" \
    bash -c "[ \"\$(cat '$WORK/rc')\" = 1 ] && [ \"\$(cat '$WORK/out')\" = 'channel 3 FREQUENCY: 118.075 -> 121.500' ]"
run --write "$WORK/edited.RVX" --port "$WORK/line"
check "--write: exit 0" rc_is 0
check "--write: ends with one line naming the device" \
    test "$(tail -1 "$WORK/err")" = "kt4820: written to $WORK/line"
check "--write: the radio holds the file byte for byte" cmp -s "$WORK/edited.RVX" "$WORK/stored.RVX"
run --read "$WORK/check.RVX"
check "--read after the --write gives the written image back" cmp -s "$WORK/edited.RVX" "$WORK/check.RVX"

# --write of an invalid image: nothing on the line, every bad cell named.
with_frequency "$WORK/edited.RVX" 7 FF8000 "$WORK/bad1.RVX"
with_frequency "$WORK/bad1.RVX" 9 137000 "$WORK/bad.RVX"
before=$(frames_seen)
rm -f "$WORK/stored.RVX"
run --write "$WORK/bad.RVX"
check "--write of an invalid image: exit 1" rc_is 1
check "--write of an invalid image: names channel 7" \
    err_has "channel 7 FREQUENCY: not a frequency on the 25 kHz steps (bytes FF 80 00)"
check "--write of an invalid image: names channel 9" \
    err_has "channel 9 FREQUENCY: above the receive band edge 136.975 MHz"
check "--write of an invalid image: the radio saw no frame" test "$(frames_seen)" = "$before"
check "--write of an invalid image: the radio stored nothing" test ! -e "$WORK/stored.RVX"
run --check "$WORK/bad.RVX"
check "--check: exit 1, the same two lines on standard output" \
    bash -c "[ \"\$(cat '$WORK/rc')\" = 1 ] && [ \"\$(wc -l <'$WORK/out')\" = 2 ]"

# A file that loads but is not whole: --check names it, --write refuses it,
# --show warns.
sed -E '7s/^(.{12})./\1G/' "$IMAGE_V" >"$WORK/stray.RVX"
head -11 "$IMAGE_V" >"$WORK/ends-early.RVX"
run --check "$WORK/stray.RVX"
check "--check of a file with a stray character: exit 1, the line named" \
    bash -c "[ \"\$(cat '$WORK/rc')\" = 1 ] && grep -qF 'stray.RVX: line 7 holds characters that are not hexadecimal digits' '$WORK/out'"
before=$(frames_seen)
run --write "$WORK/stray.RVX"
check "--write of it: exit 1, nothing on the line" \
    bash -c "[ \"\$(cat '$WORK/rc')\" = 1 ] && [ \"\$1\" = \"\$2\" ]" _ "$before" "$(frames_seen)"
run --check "$WORK/ends-early.RVX"
check "--check of a file that ends early: exit 1, said once" \
    bash -c "[ \"\$(cat '$WORK/rc')\" = 1 ] && [ \"\$(cat '$WORK/out')\" = '$WORK/ends-early.RVX: the file ends after 10 of 55 blocks' ]"
run --show "$WORK/ends-early.RVX"
check "--show of a file that ends early: exit 0 and a warning" \
    bash -c "[ \"\$(cat '$WORK/rc')\" = 0 ] && grep -qF 'warning: $WORK/ends-early.RVX: the file ends after 10 of 55 blocks' '$WORK/err'"

# Files that are not clone files.
printf 'hello\n' >"$WORK/text.RVX"
run --show "$WORK/text.RVX"
check "--show of a text file: exit 1, Illegal format file with the path" \
    bash -c "[ \"\$(cat '$WORK/rc')\" = 1 ] && grep -qF '$WORK/text.RVX: Illegal format file' '$WORK/err'"
run --write "$WORK/text.RVX"
check "--write of a text file: exit 1" rc_is 1
stop_radio line

# A silent radio: exit 1 with the cause, within 3 s.
start_radio line --image "$IMAGE_V" --fault silent
t0=$(date +%s%N)
run --read "$WORK/silent.RVX"
took=$((($(date +%s%N) - t0) / 1000000))
check "silent radio: exit 1" rc_is 1
check "silent radio: within 3 s ($took ms)" test "$took" -le 3000
check "silent radio: the cause in the full screen's words, with the device" \
    err_has "no answer from the radio on $WORK/line in 2 s: is it in clone mode, is the cable in?"
check "silent radio: no advice to set the variable that named the device" \
    bash -c "! grep -qF 'set KT4820_COM1' '$WORK/err'"
check "silent radio: no file" test ! -e "$WORK/silent.RVX"
stop_radio line

# A radio that ends after 54 of the 55 blocks: no image to save.
start_radio line --image "$IMAGE_V" --fault early-end=54
run --read "$WORK/short.RVX"
check "short read: exit 1" rc_is 1
check "short read: says so" err_has "the radio sent its end of data after 54 of 55 blocks"
check "short read: no file" test ! -e "$WORK/short.RVX"
stop_radio line

# No device at all.
run --read "$WORK/none.RVX" --port "$WORK/nothing-here"
check "missing device: exit 1 and the device named" \
    bash -c "[ \"\$(cat '$WORK/rc')\" = 1 ] && grep -qF 'nothing-here' '$WORK/err'"
check "missing device: what to check is --port, which named it" \
    err_has "$WORK/nothing-here: no such device: plug in the cable or check --port"

# Bad usage: exit 2 with the mode's usage on standard error.
run --read
check "--read without a file: exit 2 and its usage" \
    bash -c "[ \"\$(cat '$WORK/rc')\" = 2 ] && grep -qF 'kt4820 --read OUT.RVX' '$WORK/err' && [ ! -s '$WORK/out' ]"

# --show prints what the full screen's Print item prints.
run --show "$IMAGE_V"
check "--show: exit 0" rc_is 0
cp "$WORK/out" "$WORK/shown.txt"
start_session 80 24 "cd $WORK; KT4820_PRINT_COMMAND=\"tee $WORK/printed.txt\" $BIN $IMAGE_V; echo EXIT=\$?; sleep 600"
wait_for "radio_variant" 5
press Escape s m
wait_for "[MEMORY ch]" 5
press Escape p c
check "--show: the same lines as the Print item" \
    bash -c "for i in \$(seq 60); do cmp -s '$WORK/shown.txt' '$WORK/printed.txt' && exit 0; sleep 0.05; done; exit 1"
run --show "$IMAGE_V" --table common /V40
check "--show --table common /V40: the DUPLEX row" grep -qF "| DUPLEX function |  ENABLE    | ---------- |" "$WORK/out"

# A file that is not a clone file is trouble for --diff (2), not a difference.
run --diff "$IMAGE_V" "$WORK/text.RVX"
check "--diff with a bad file: exit 2" rc_is 2

# On a terminal: the progress bar, and Ctrl+C stops a read: exit 130, no file.
start_radio line --image "$IMAGE_V" --pace
start_session 100 10 "cd $WORK; KT4820_COM1=$WORK/line $BIN --read $WORK/stopped.RVX; echo EXIT=\$?; sleep 600"
check "terminal: the progress bar shows" wait_for "reading [#" 5
press C-c
check "Ctrl+C during --read: exit 130" wait_for "EXIT=130" 3
check "Ctrl+C during --read: says nothing was saved" wait_for "nothing saved" 1
check "Ctrl+C during --read: no file" test ! -e "$WORK/stopped.RVX"

# Ctrl+C during a write is refused, and the write runs to its end (on a
# radio that is not still sending the stopped read).
stop_radio line
start_radio line --image "$IMAGE_V" --pace --store "$WORK/stored.RVX"
start_session 100 10 "cd $WORK; KT4820_COM1=$WORK/line $BIN --write $WORK/edited.RVX; echo EXIT=\$?; sleep 600"
check "terminal: the write's progress bar shows" wait_for "writing [#" 5
press C-c
check "Ctrl+C during --write: refused with the reason" wait_for "Ctrl+C refused: a write runs to its end" 3
check "Ctrl+C during --write: the write completes" wait_for "EXIT=0" 25
check "Ctrl+C during --write: the radio holds the file" cmp -s "$WORK/edited.RVX" "$WORK/stored.RVX"
stop_radio line

finish
