#!/usr/bin/env bash
# PC -> TR against a simulated radio with each fault the send direction can
# meet: CLONE error within 3 s, the radio given no complete image, and the
# program going on; Esc during a send changes nothing.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clone_lib.sh"

start_linked_program
n=0
# fault, whether it ends by the time-out, what the trace's end says
while read -r fault timeout cause; do
    [ -z "$fault" ] && continue
    rm -f "$WORK/stored.RVX"
    start_radio line --fault "$fault" --store "$WORK/stored.RVX"
    clone p
    n=$((n + 1))
    if ! check "$fault: the send ends" wait_ends "$n" 8; then continue; fi
    took=$(end_ms)
    check "$fault: within 3 s ($took ms)" test "$took" -le 3000
    if [ "$timeout" = yes ]; then
        check "$fault: by the time-out ($took ms)" test "$took" -ge 2000
    else
        check "$fault: at once ($took ms)" test "$took" -lt 1000
    fi
    check "$fault: status line shows CLONE error" status_starts "ERROR: CLONE error"
    check "$fault: the trace names the cause ($cause)" bash -c "grep ' end ' '$TRACE' | tail -1 | grep -q -- '$cause'"
    check "$fault: the radio stored no image" test ! -e "$WORK/stored.RVX"
    press x
    stop_radio line
done <<'CASES'
silent      yes time-out: no complete frame for 2 s, waiting for the echo of the send announcement
no-echo     yes waiting for the echo of the send announcement
stall=10    yes waiting for the echo of block 11
bad-echo=7  no  echo mismatch
drop=10     no  hang-up
CASES

# Esc during a send is ignored: the send completes.
rm -f "$WORK/stored.RVX"
start_radio line --store "$WORK/stored.RVX"
clone p
press Escape
check "a send with Esc pressed ends" wait_ends $((n + 1)) 3
check "... Esc came during the send" grep -q "note Esc ignored" "$TRACE"
check "... completed" bash -c "grep ' end ' '$TRACE' | tail -1 | grep -q 'completed (0)'"
check "... the radio wrote what it stored" wait_stored line "$WORK/stored.RVX"
check "... and the radio has the image" cmp -s "$WORK/stored.RVX" "$IMAGE_A"
check "... status line confirms the write" status_starts "Written to the radio in "
press C-c
expect_screen "EXIT=0"
finish
