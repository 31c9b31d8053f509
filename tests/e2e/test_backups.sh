#!/usr/bin/env bash
# Backups made at the same moment: four `kt4820 --read` processes reading
# four simulated radios over and over, all at once, so that many backups get
# the same name in the same second. Every read leaves its own backup, whole,
# and no temporary file is left. Then backup_keep of the configuration file.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clone_lib.sh"

cd "$WORK" || exit 1
RADIOS=4 READS=10

for r in $(seq "$RADIOS"); do start_radio "line$r" --image "$IMAGE_V"; done

# reader R: READS reads of radio R; the number that succeeded in $WORK/done.R.
reader() {
    local r=$1 n ok=0
    for n in $(seq "$READS"); do
        "$BIN" --read "$WORK/r$r-$n.RVX" --port "$WORK/line$r" --quiet 2>>"$WORK/err.$r" &&
            ok=$((ok + 1))
    done
    echo "$ok" >"$WORK/done.$r"
}
for r in $(seq "$RADIOS"); do reader "$r" & done
wait_readers() { [ "$(cat "$WORK"/done.* 2>/dev/null | wc -l)" = "$RADIOS" ]; }
i=0
while ! wait_readers && [ "$i" -lt 1200 ]; do
    sleep 0.05
    i=$((i + 1))
done

reads=$(cat "$WORK"/done.* | awk '{ s += $1 } END { print s + 0 }')
backups=$(find "$BACKUPS" -name '*_read_VR30*.RVX' | wc -l)
check "every read succeeded ($reads of $((RADIOS * READS)))" test "$reads" = $((RADIOS * READS))
check "one backup for each read ($backups for $reads)" test "$backups" = "$reads"
check "some backups shared their second (names with -2)" \
    sh -c "ls '$BACKUPS' | grep -q -- '-2\\.RVX'"
same=0
for f in "$BACKUPS"/*.RVX; do cmp -s "$f" "$IMAGE_V" && same=$((same + 1)); done
check "every backup is the radio's image, whole ($same)" test "$same" = "$backups"
check "no temporary file left" test -z "$(find "$WORK" -name '.kt4820*' -print -quit)"

# backup_keep in the configuration file: each new backup leaves the newest
# three, and an unsaved one younger than 30 days stays as well.
mkdir -p "$WORK/config/kt4820"
echo "backup_keep = 3" >"$WORK/config/kt4820/kt4820.conf"
rm -rf "$BACKUPS"
mkdir -p "$BACKUPS"
echo unsaved >"$BACKUPS/2001-01-01_000000_unsaved_VR30.RVX"
echo mine >"$BACKUPS/notes.txt"
for n in 1 2 3 4 5; do
    XDG_CONFIG_HOME="$WORK/config" "$BIN" --read "$WORK/k$n.RVX" --port "$WORK/line1" --quiet
done
check "the newest three reads kept" test "$(ls "$BACKUPS" | grep -c '_read_')" = 3
check "... the young unsaved one and other files left alone" \
    test -e "$BACKUPS/2001-01-01_000000_unsaved_VR30.RVX" -a -e "$BACKUPS/notes.txt"

stop_all_radios
finish
