#!/usr/bin/env bash
# PC <- TR against a simulated radio with each fault: the outcome, within
# 3 s, and the blocks of the image afterwards. Each case starts from the
# default image (received from a clean radio) and ends by sending the image
# to another radio to read it: a receive that fails leaves the image byte for
# byte as it was; one that completes has blocks 1..K from the faulty radio,
# the rest as they were. (A radio holds what it was last sent: the clean one
# is only read from.)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clone_lib.sh"

start_radio clean --image "$IMAGE_A"
start_radio sink --image "$IMAGE_A" --store "$WORK/back.RVX"
relink line clean
start_linked_program

n=0
# fault, the status line after, blocks taken from the radio, what the trace's end says
while read -r fault status blocks cause; do
    [ -z "$fault" ] && continue
    relink line clean
    clone t
    n=$((n + 1))
    check "$fault: the image is the default one again" wait_ends "$n" 8
    start_radio line --image "$IMAGE_V" --fault "$fault"
    clone t
    n=$((n + 1))
    if ! check "$fault: the receive ends" wait_ends "$n" 8; then continue; fi
    took=$(end_ms)
    check "$fault: within 3 s ($took ms)" test "$took" -le 3000
    if [ "$status" = ok ] && [ "$blocks" -lt 55 ]; then
        check "$fault: status line says the read was short" \
            status_starts "Read $blocks of 55 blocks in "
        press x
        check "$fault: the image kept in part counts as a change" status_starts "NONAME.RVX [modified]"
    elif [ "$status" = ok ]; then
        check "$fault: status line confirms the read" status_starts "Read 880 bytes from the radio in "
    else
        check "$fault: status line shows CLONE error" status_starts "ERROR: CLONE error"
        press x
    fi
    check "$fault: the trace names the cause ($cause)" bash -c "grep ' end ' '$TRACE' | tail -1 | grep -q -- '$cause'"
    stop_radio line

    # Read the image back through another radio.
    relink line sink
    rm -f "$WORK/back.RVX"
    clone p
    n=$((n + 1))
    check "$fault: the send-back ends" wait_ends "$n" 8
    check "$fault: the other radio wrote what it stored" wait_stored sink "$WORK/back.RVX"
    # A read that fails leaves the image the user had (after $blocks blocks):
    # nothing half the radio's is left to be taken for a whole read.
    if [ "$status" = ok ]; then
        mixed_image "$IMAGE_V" "$blocks" "$IMAGE_A" "$WORK/expected.RVX"
    else
        cp "$IMAGE_A" "$WORK/expected.RVX"
    fi
    check "$fault: the radio's blocks after a read that ended well, else the image as it was" \
        cmp -s "$WORK/back.RVX" "$WORK/expected.RVX"
done <<'CASES'
silent          error 0  time-out: no complete frame for 2 s, waiting for the echo of the receive request
no-echo         error 0  data frame before the echo of the receive request
out-of-order=1  error 0  wrong block: expected block 1 at E000H, got E010H
bad-echo=0      error 0  echo mismatch
wrong-length=3  error 0  wrong length
bad-checksum=5  error 0  checksum wrong
bad-checksum=20 error 0  checksum wrong
early-end=10    ok    10 end of data after 10 blocks
drop=20         error 0  hang-up
stall=10        error 0  time-out: no complete frame for 2 s, waiting for block 11
stall=30        error 0  time-out: no complete frame for 2 s, waiting for block 31
bad-digit=3     error 0  character that is no hexadecimal digit
split=7         ok    55 end of data after 55 blocks
together        ok    55 end of data after 55 blocks
noise           ok    55 end of data after 55 blocks
lower-case      ok    55 end of data after 55 blocks
CASES

check "noise shows in the trace" grep -q " noise 00 55 AA" "$TRACE"
press C-c
expect_screen "EXIT=0"
finish
