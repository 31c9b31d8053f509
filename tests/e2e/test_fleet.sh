#!/usr/bin/env bash
# Several radios at once against simulated radios: a write to every radio,
# with a silent and an unplugged one among them; a read of every radio into
# a directory; --verify against a radio that stores a bit wrong; the same
# device named twice; and on a terminal, Ctrl+C during a read (no file, no
# lock left) and during a write (refused). Unpaced radios unless the test
# needs time to press a key.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clone_lib.sh"

cd "$WORK" || exit 1
LOCKS="$WORK/locks"
mkdir -p "$LOCKS"
export KT4820_LOCK_DIR="$LOCKS"
frames_seen() { grep -cE 'receive request|send announcement' "$WORK/$1.log"; }
# row NAME: the report's row of radio NAME, its blanks squeezed.
row() { grep "^$WORK/$1 " "$WORK/out" | tr -s ' '; }
row_is() { # row_is NAME RESULT [CAUSE]
    [[ "$(row "$1")" == "$WORK/$1 $(cat "$WORK/$1.device") $2 "[0-9]*.[0-9]" ${3:--}" ]]
}
rows_are() { # rows_are RESULT NAME...: each radio's row says RESULT without a cause
    local result=$1 n
    shift
    for n in "$@"; do row_is "$n" "$result" || return 1; done
}
locks_are() { [ "$(ls "$LOCKS" | wc -l)" = "$1" ]; }
ports() { local n; for n in "$@"; do printf -- '--port %s ' "$WORK/$n"; done; }
# bars N PHASE: the pane shows N progress bars in PHASE (within 5 s).
bars() {
    local i=0
    while [ "$i" -lt 100 ]; do
        [ "$(pane | grep -c "%  $2\$")" = "$1" ] && return 0
        sleep 0.05
        i=$((i + 1))
    done
    return 1
}
# stored N FILE: radio N has written FILE's image to its store file.
stored() { wait_stored "$1" "$WORK/$1.stored.RVX" && cmp -s "$2" "$WORK/$1.stored.RVX"; }

with_frequency "$IMAGE_V" 3 121500 "$WORK/plan.RVX"
with_frequency "$IMAGE_V" 4 122800 "$WORK/plan2.RVX"
for n in r1 r2 r3 r4; do start_radio "$n" --store "$WORK/$n.stored.RVX"; done

# A write to four radios: each holds the image byte for byte.
run --write "$WORK/plan.RVX" $(ports r1 r2 r3 r4)
check "fleet write: exit 0" rc_is 0
for n in r1 r2 r3 r4; do
    check "fleet write: $n holds the image byte for byte" stored "$n" "$WORK/plan.RVX"
    check "fleet write: the report's row of $n" row_is "$n" written
    check "fleet write: the backup of $n has its port's name" \
        bash -c "cmp -s '$WORK/plan.RVX' $BACKUPS/*_written_VR30_$n.RVX"
done
check "fleet write: the report's header" \
    test "$(head -1 "$WORK/out" | tr -s ' ')" = "PORT DEVICE RESULT SECONDS CAUSE"
check "fleet write: progress lines for each radio" \
    test "$(grep -c ': writing: 100% (880 of 880 bytes)$' "$WORK/err")" = 4
check "fleet write: the progress names the radio" err_has "kt4820: $WORK/r3: writing: 50%"

# A silent radio and an unplugged one among them: the others are written,
# the report names the two with their causes, exit 1.
start_radio r5 --fault silent
start_radio r6 --fault drop=10
run --write "$WORK/plan2.RVX" $(ports r1 r5 r2 r6) --report "$WORK/report.csv"
check "silent and unplugged: exit 1" rc_is 1
check "silent and unplugged: r1 written" stored r1 "$WORK/plan2.RVX"
check "silent and unplugged: r2 written" stored r2 "$WORK/plan2.RVX"
check "silent and unplugged: r1 and r2 in the report" rows_are written r1 r2
check "silent and unplugged: the silent radio's cause" row_is r5 failed \
    "CLONE error: no answer from the radio on $WORK/r5 in 2 s: is it in clone mode, is the cable in?"
# The unplugged one had data already: it holds a memory written in part,
# and its row says how to write it again; the silent one was never written.
check "silent and unplugged: the unplugged radio's cause, and how to write it again" row_is r6 failed \
    "CLONE error: $WORK/r6: the cable was unplugged; written in part: write it again, kt4820 --write $WORK/plan2.RVX --port $WORK/r6"
check "silent and unplugged: the CSV report, its columns as they were and then the file and the time" \
    bash -c "[ \"\$(head -1 '$WORK/report.csv')\" = \$'port,device,result,seconds,cause,file,time\r' ] &&
    [ \"\$(wc -l <'$WORK/report.csv')\" = 5 ] &&
    grep -qF '$WORK/r5,$(cat "$WORK/r5.device"),failed,' '$WORK/report.csv'"
# In ISO 8601, the local time with its offset (the test's own zone).
csv_row() { grep "^$WORK/$1," "$WORK/report.csv" | tr -d '\r'; }
check "silent and unplugged: r1's file and time" bash -c "[[ '$(csv_row r1)' =~ ,$WORK/plan2\.RVX,20[0-9]{2}-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-5][0-9][+-][0-9]{2}:[0-9]{2}\$ ]]"
run_zone() { TZ=$1 "$BIN" --write "$WORK/plan2.RVX" --port "$WORK/r1" --report "$WORK/zone.csv" --quiet >/dev/null 2>&1; }
run_zone UTC0 && utc=$(grep "^$WORK/r1," "$WORK/zone.csv" | tr -d '\r')
run_zone EST5 && est=$(grep "^$WORK/r1," "$WORK/zone.csv" | tr -d '\r')
check "silent and unplugged: the time's offset is the local one's" \
    bash -c "[[ '$utc' == *+00:00 && '$est' == *-05:00 ]]"
stop_radio r5
stop_radio r6

# A read of three radios into a directory: each file is its radio's image.
start_radio r7 --image "$IMAGE_V"
mkdir "$WORK/rack"
run --read "$WORK/rack" $(ports r1 r3 r7)
check "fleet read: exit 0" rc_is 0
check "fleet read: r1's file is its image" cmp -s "$WORK/plan2.RVX" "$WORK/rack/r1.RVX"
check "fleet read: r3's file is its image" cmp -s "$WORK/plan.RVX" "$WORK/rack/r3.RVX"
check "fleet read: r7's file is its image" cmp -s "$IMAGE_V" "$WORK/rack/r7.RVX"
check "fleet read: the report" rows_are read r1 r3 r7
run --read "$WORK/rack" $(ports r1) --force --quiet --report "$WORK/read.csv"
check "fleet read: the CSV report names the file read into" \
    bash -c "tr -d '\r' <'$WORK/read.csv' | grep -qE '^$WORK/r1,.*,read,.*,,$WORK/rack/r1\.RVX,20'"
check "fleet read: the backups have their ports' names" \
    bash -c "cmp -s '$IMAGE_V' $BACKUPS/*_read_VR30_r7.RVX"

# The files exist now: every port refused before anything is read.
before="$(frames_seen r1) $(frames_seen r3) $(frames_seen r7)"
cp "$IMAGE_A" "$WORK/rack/r3.RVX"
run --read "$WORK/rack" $(ports r1 r3 r7)
check "fleet read over files: exit 1" rc_is 1
check "fleet read over files: each named" \
    bash -c "[ \"\$(grep -c 'exists: nothing read (--force replaces it)' '$WORK/err')\" = 3 ]"
check "fleet read over files: no radio asked" \
    test "$before" = "$(frames_seen r1) $(frames_seen r3) $(frames_seen r7)"
check "fleet read over files: the files untouched" cmp -s "$IMAGE_A" "$WORK/rack/r3.RVX"
run --read "$WORK/rack" $(ports r1 r3 r7) --force --quiet
check "fleet read --force: replaces them" cmp -s "$WORK/plan.RVX" "$WORK/rack/r3.RVX"
check "fleet read --quiet: no progress" test ! -s "$WORK/err"

# --verify: a radio that stores a bit wrong is caught, and the cell named
# as --diff names it.
start_radio r8 --fault bad-store=4 --store "$WORK/r8.stored.RVX"
run --write "$WORK/plan.RVX" $(ports r1 r8) --verify
check "--verify: exit 1" rc_is 1
check "--verify: the good radio verified" row_is r1 verified
wait_stored r8 "$WORK/r8.stored.RVX"
"$BIN" --diff "$WORK/plan.RVX" "$WORK/r8.stored.RVX" >"$WORK/diff"
check "--verify: the radio stored a bit wrong in channel 3" grep -q "^channel 3 " "$WORK/diff"
check "--verify: the report names the cell as --diff does" row_is r8 failed "$(cat "$WORK/diff")"
check "--verify: what the radio holds is kept as a backup" \
    bash -c "cmp -s '$WORK/r8.stored.RVX' $BACKUPS/*_read_VR30_r8.RVX"
run --write "$WORK/plan.RVX" --port "$WORK/r8" --verify
check "--verify of one radio: exit 1, the cell named" \
    bash -c "[ \"\$(cat '$WORK/rc')\" = 1 ] && grep -qxF 'kt4820:   $(cat "$WORK/diff")' '$WORK/err'"
run --write "$WORK/plan.RVX" --port "$WORK/r1" --verify --quiet
check "--verify of one radio that holds it: exit 0" rc_is 0

# The same device named twice: refused before any line opens.
before=$(frames_seen r1)
run --write "$WORK/plan.RVX" --port "$WORK/r1" --port "$(readlink "$WORK/r1")"
check "the same device twice: exit 2" rc_is 2
check "the same device twice: said" \
    err_has "kt4820: --port $WORK/r1 and --port $(readlink "$WORK/r1") are the same device: nothing written"
run --read "$WORK/rack" --port "$WORK/r1" --port "$WORK/r1" --force
check "the same port twice for a read: exit 2" rc_is 2
check "the same device twice: nothing sent" test "$(frames_seen r1)" = "$before"

# --port usb with no USB serial adapter on this machine.
if ! "$BIN" --ports 2>/dev/null | grep -qE ' [0-9a-f]{4}:[0-9a-f]{4} '; then
    run --write "$WORK/plan.RVX" --port usb
    check "--port usb without an adapter: exit 1 and said" bash -c "[ \"\$(cat '$WORK/rc')\" = 1 ] &&
        grep -qF 'no usable USB serial adapter' '$WORK/err'"
fi
for n in r1 r2 r3 r4 r7 r8; do stop_radio "$n"; done

# On a terminal: a bar a radio, and Ctrl+C stops every read, leaving no file
# and no lock.
for n in p1 p2 p3; do start_radio "$n" --image "$IMAGE_V" --pace --baud 4800; done
mkdir "$WORK/stopped"
start_session 100 12 "cd $WORK; KT4820_LOCK_DIR=$LOCKS $BIN --read $WORK/stopped $(ports p1 p2 p3); echo EXIT=\$?; sleep 600"
check "terminal: a bar for each radio" bars 3 reading
check "terminal: each port locked" eventually locks_are 3
press C-c
check "Ctrl+C during a fleet read: exit 130" wait_for "EXIT=130" 5
check "Ctrl+C during a fleet read: said" wait_for "stopped by Ctrl+C: nothing saved" 1
check "Ctrl+C during a fleet read: no file" test -z "$(ls -A "$WORK/stopped")"
check "Ctrl+C during a fleet read: no lock" test -z "$(ls -A "$LOCKS")"
for n in p1 p2 p3; do stop_radio "$n"; done

# A signal that ends the program, and a crash, during a read of several
# radios: every lock goes and every port's settings come back.
settings() { local n; for n in "$@"; do stty -F "$(cat "$WORK/$n.device")" -g; done; }
for sig in QUIT SEGV; do
    for n in k1 k2 k3; do start_radio "$n" --image "$IMAGE_V" --pace --baud 4800; done
    before=$(settings k1 k2 k3)
    mkdir "$WORK/killed-$sig"
    "$BIN" --read "$WORK/killed-$sig" $(ports k1 k2 k3) --quiet >/dev/null 2>&1 &
    reader=$!
    check "SIG$sig: each port locked" eventually locks_are 3
    kill -"$sig" "$reader"
    wait "$reader"
    status=$?
    check "SIG$sig during a fleet read: ended by it ($status)" test "$status" = $((128 + $(kill -l "$sig")))
    check "SIG$sig during a fleet read: no lock left" test -z "$(ls -A "$LOCKS")"
    check "SIG$sig during a fleet read: every port's settings back" test "$(settings k1 k2 k3)" = "$before"
    check "SIG$sig during a fleet read: no file" test -z "$(ls -A "$WORK/killed-$sig")"
    for n in k1 k2 k3; do stop_radio "$n"; done
done

# Ctrl+C during a fleet write is refused, and every write runs to its end.
for n in q1 q2; do start_radio "$n" --pace --baud 9600 --store "$WORK/$n.stored.RVX"; done
start_session 100 12 "cd $WORK; $BIN --write $WORK/plan.RVX $(ports q1 q2); echo EXIT=\$?; sleep 600"
check "terminal: the writes' bars show" bars 2 writing
press C-c
check "Ctrl+C during a fleet write: refused with the reason" \
    wait_for "Ctrl+C refused: the writes run to their end" 3
check "Ctrl+C during a fleet write: the writes complete" wait_for "EXIT=0" 20
check "Ctrl+C during a fleet write: q1 holds the image" stored q1 "$WORK/plan.RVX"
check "Ctrl+C during a fleet write: q2 holds the image" stored q2 "$WORK/plan.RVX"

finish
