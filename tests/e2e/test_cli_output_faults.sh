#!/usr/bin/env bash
# The command-line modes when what they write cannot be written: a file-size
# limit (ulimit -f) on --read, --write, --import and --export, a full disk
# (/dev/full) as standard output of every mode that prints, and a pipe its
# reader closes. Each failure is said with the file's name and exits 1 (2
# for --diff), no temporary file is left, and a backup that cannot be kept
# never fails the transfer.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clone_lib.sh"

cd "$WORK" || exit 1
export KT4820_COM1="$WORK/line"
# No temporary file of a save or a backup anywhere under $WORK.
no_temporary_files() { [ -z "$(find "$WORK" -name '.kt4820*' -print -quit)" ]; }

# limited BLOCKS ARGS...: the program under ulimit -f BLOCKS (of 1 KiB), its
# standard output in $WORK/out (under the limit too), its standard error
# through a pipe (which no limit stops) in $WORK/err, its status in $WORK/rc.
limited() {
    local blocks=$1
    shift
    sh -c 'ulimit -f "$0"; exec "$@"' "$blocks" "$BIN" "$@" 2>&1 >"$WORK/out" | cat >"$WORK/err"
    echo "${PIPESTATUS[0]}" >"$WORK/rc"
}

start_radio line --image "$IMAGE_V" --store "$WORK/stored.RVX"

# --read: the clone file (2.2 KB) passes 1 KiB.
limited 1 --read "$WORK/read.RVX" --quiet
check "--read past the size limit: exit 1" rc_is 1
check "... says so, with the file's name" err_has "read.RVX: Disk full"
check "... the backup is said to be not saved" err_has "warning: backup not saved:"
check "... nothing saved" test ! -e "$WORK/read.RVX"
check "... no temporary file left" no_temporary_files

# --write: the radio is written; only its backup cannot be kept.
rm -f "$WORK/stored.RVX"
limited 1 --write "$IMAGE_A" --quiet
check "--write past the size limit: exit 0" rc_is 0
# The radio writes its file once it has echoed the end of data.
radio_holds() { wait_stored line "$WORK/stored.RVX" && cmp -s "$1" "$WORK/stored.RVX"; }
check "... the radio holds the file" radio_holds "$IMAGE_A"
check "... says the backup was not kept" err_has "warning: backup not saved:"
check "... and why" err_has "File too large"
check "... no temporary file left" no_temporary_files

# --import: the clone file it saves passes the limit; the file stays as it was.
cp "$IMAGE_A" "$WORK/tower.RVX"
printf 'channel,frequency\n3,121.5\n' >"$WORK/list.csv"
limited 1 --import "$WORK/list.csv" --into "$WORK/tower.RVX"
check "--import past the size limit: exit 1" rc_is 1
check "... says so, with the file's name" err_has "tower.RVX: Disk full"
check "... the file as it was" cmp -s "$IMAGE_A" "$WORK/tower.RVX"
check "... no temporary file left" no_temporary_files

# --export into a file and onto standard output, with no room at all.
limited 0 --export "$IMAGE_A" --output "$WORK/list-out.csv"
check "--export --output past the size limit: exit 1" rc_is 1
check "... says so, with the file's name" err_has "list-out.csv: Disk full"
check "... nothing left of it" test ! -e "$WORK/list-out.csv"
check "... no temporary file left" no_temporary_files
limited 0 --export "$IMAGE_A"
check "--export onto standard output past the size limit: exit 1" rc_is 1
check "... says so" err_has "kt4820: standard output: File too large"

# A full disk as standard output: every mode that prints says so.
head -n 30 "$IMAGE_A" >"$WORK/short.RVX"
for mode in "--show $IMAGE_A" "--check $WORK/short.RVX" "--export $IMAGE_A" "--help" "--version" \
    "--diff $IMAGE_A $IMAGE_V"; do
    # shellcheck disable=SC2086
    "$BIN" $mode >/dev/full 2>"$WORK/err"
    rc=$?
    want=1
    case $mode in --diff*) want=2 ;; esac
    check "$mode onto a full disk: exit $want ($rc)" test "$rc" = "$want"
    check "... says so" err_has "kt4820: standard output: No space left on device"
done

# A pipe closed by its reader ends the mode quietly, as it ends cat.
for mode in "--show $IMAGE_A" "--export $IMAGE_A" "--help"; do
    # shellcheck disable=SC2086
    "$BIN" $mode 2>"$WORK/err" | head -n 1 >/dev/null
    check "$mode | head: nothing on standard error" test ! -s "$WORK/err"
done

stop_all_radios
finish
