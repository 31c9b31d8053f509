#!/usr/bin/env bash
# Ports free after a killed run, and the cause said. kill -9 of a read, or of
# a write to several radios, leaves the exclusive mode it set on the
# pseudo-terminal: the simulated radio (behind its --link) starts afresh on a
# new one, so the next run finds every radio ready. Without --link the
# radio keeps its line, and the next run says that the mode is left from a
# run that ended without clearing it, naming no process (not the radio at
# the far end), as root and as an unprivileged user. A port that a live run
# holds is never taken from it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clone_lib.sh"

cd "$WORK" || exit 1
export KT4820_LOCK_DIR="$WORK/locks"
mkdir -p "$KT4820_LOCK_DIR"
seen() { grep -cF "$2" "$WORK/$1.log" 2>/dev/null; }
# until_seen RADIO TEXT N: until the radio's log holds TEXT N times (5 s).
until_seen() { eventually sh -c "[ \"\$(grep -cF '$2' '$WORK/$1.log')\" -ge $3 ]"; }
is_image() { "$BIN" --check "$1" >/dev/null 2>&1; }

# A read killed in the middle: the radio is ready again, and the next read
# of it goes well.
start_radio r0 --image "$IMAGE_V" --pace --baud 4800
"$BIN" --read killed.RVX --port "$WORK/r0" --quiet >/dev/null 2>&1 &
reader=$!
check "read: the radio answers the killed run's request" until_seen r0 "receive request" 1
kill -9 "$reader"
wait "$reader" 2>/dev/null
check "read: the radio says it starts afresh" until_seen r0 "held: ready again on" 1
run --read again.RVX --port "$WORK/r0" --quiet
check "read after kill -9: exit 0" rc_is 0
check "read after kill -9: the image saved" is_image again.RVX
check "read after kill -9: nothing said" test ! -s "$WORK/err"
check "read after kill -9: the link names the fresh line" \
    test "$(readlink "$WORK/r0")" = "$(tail -1 "$WORK/r0.device")"

# A write to several radios killed in the middle: every radio is ready again.
for n in f1 f2 f3; do start_radio "$n" --image "$IMAGE_A" --pace --baud 4800; done
"$BIN" --write "$IMAGE_V" --port "$WORK/f1" --port "$WORK/f2" --port "$WORK/f3" --quiet \
    >/dev/null 2>&1 &
writer=$!
for n in f1 f2 f3; do check "fleet: $n takes the announcement" until_seen "$n" "send announcement" 1; done
kill -9 "$writer" 2>/dev/null
{ wait "$writer"; } 2>/dev/null
for n in f1 f2 f3; do check "fleet: $n starts afresh" until_seen "$n" "held: ready again on" 1; done
mkdir fleet
run --read fleet --port "$WORK/f1" --port "$WORK/f2" --port "$WORK/f3" --quiet
check "fleet read after kill -9: exit 0" rc_is 0
check "fleet read after kill -9: no radio in use" sh -c "! grep -q 'in use' '$WORK/err' '$WORK/out'"
for n in f1 f2 f3; do check "fleet read after kill -9: $n saved" is_image "fleet/$n.RVX"; done

# A port a live run holds is not taken from it: a second run is refused
# naming the first, and the first ends well (the radio does not start afresh).
rm -f live.RVX
"$BIN" --read live.RVX --port "$WORK/r0" --quiet >"$WORK/live.err" 2>&1 &
live=$!
check "live: the radio answers the first run" until_seen r0 "receive request" 3
run --read second.RVX --port "$WORK/r0" --quiet
check "live: the second run is refused" rc_is 1
check "live: ... naming the first" err_has "is in use by PID $live (kt4820)"
wait "$live"
check "live: the first run ends well" test "$?" = 0
check "live: its image saved" is_image live.RVX
check "live: the radio did not start afresh" test "$(seen r0 "held: ready again on")" = 1

# Without --link the radio keeps its line: the next run says why it cannot
# have it, and names no process.
"$RADIO" --image "$IMAGE_V" --pace --baud 4800 >"$WORK/kept.device" 2>"$WORK/kept.log" &
kept=$!
RADIO_PID[kept]=$kept
check "kept: the radio is up" eventually test -s "$WORK/kept.device"
device=$(head -1 "$WORK/kept.device")
"$BIN" --read killed2.RVX --port "$device" --quiet >/dev/null 2>&1 &
reader=$!
check "kept: the radio answers the killed run's request" until_seen kept "receive request" 1
kill -9 "$reader"
wait "$reader" 2>/dev/null
said="$device is held for exclusive use, but no running program holds it: a run that ended without clearing it left it so (unplug the adapter and plug it in again; for a simulated radio, start it again)"
run --read next.RVX --port "$device" --quiet
check "kept, root: refused" rc_is 1
check "kept, root: the mode left set, said" err_has "$said"
check "kept, root: the radio not named" sh -c "! grep -q 'kt4820-radio' '$WORK/err'"
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    chmod 755 "$WORK"
    chown nobody "$device" "$WORK" "$KT4820_LOCK_DIR"
    setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups -- \
        "$BIN" --read next.RVX --port "$device" --quiet >"$WORK/out" 2>"$WORK/err"
    echo $? >"$WORK/rc"
    check "kept, unprivileged: refused" rc_is 1
    check "kept, unprivileged: the mode left set, said" err_has "$said"
    check "kept, unprivileged: the radio not named" sh -c "! grep -q 'kt4820-radio' '$WORK/err'"
    chown root "$WORK" "$KT4820_LOCK_DIR"
else
    echo "SKIP: the unprivileged run needs root and setpriv to start it: not run"
fi
finish
