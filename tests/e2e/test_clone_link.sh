#!/usr/bin/env bash
# The clone link against the simulated radio on a pseudo-terminal: a send
# and a receive byte for byte, the status line during and after, Esc during a
# receive, Port #2, a missing device and a device another program holds.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clone_lib.sh"

# A radio holding the variant image, slow enough to watch its frames come.
start_radio line --image "$IMAGE_V" --store "$WORK/stored.RVX" --gap 25
start_linked_program

# PC -> TR: the radio gets the program's image (the default one).
clone p
check "send ends" wait_ends 1
check "send completed" grep -q "end completed (0)" "$TRACE"
check "the radio wrote what it stored" wait_stored line "$WORK/stored.RVX"
check "the radio stored the program's image byte for byte" cmp -s "$WORK/stored.RVX" "$IMAGE_A"
check "status line after the send confirms it" wait_for "Written to the radio in " 3
press Right
check "... and shows the file name after the next key" wait_for "NONAME.RVX" 3

# PC <- TR: the progress bar during, the file name after. The radio holds
# what it was last sent, so a radio with the variant image takes its place.
stop_radio line
start_radio line --image "$IMAGE_V" --store "$WORK/stored.RVX" --gap 25
clone t
check "receiving shows on the status line" wait_for "Receiving o" 3
during=$(status_row)
check "the bar is 27 places of o and . ($during)" \
    bash -c '[[ "$1" =~ ^Receiving\ (o+)(\.+)\ +KT-4820 ]] && [ $(( ${#BASH_REMATCH[1]} + ${#BASH_REMATCH[2]} )) = 27 ]' _ "$during"
check "receive ends" wait_ends 2
check "receive completed" bash -c "grep ' end ' '$TRACE' | tail -1 | grep -q 'completed (0).*after 55 blocks'"
check "status line after the receive confirms it" wait_for "Read 880 bytes from the radio in " 3
press Left
check "... and shows the file name after the next key" wait_for "NONAME.RVX" 3
check "no menu left open after the receive" bash -c "! tmux -L '$SOCKET' capture-pane -p -t main | grep -q 'PC <- TR'"

# Sending it back shows that the receive took the radio's image byte for byte.
rm -f "$WORK/stored.RVX"
clone p
check "send-back ends" wait_ends 3
check "the radio wrote what it stored again" wait_stored line "$WORK/stored.RVX"
check "the received image went back byte for byte" cmp -s "$WORK/stored.RVX" "$IMAGE_V"

# Esc during a receive: "Clone terminated" until the next key, and the image
# as it was before (the variant one), not part the radio's.
stop_radio line
start_radio line --image "$IMAGE_A" --gap 60 --store "$WORK/afteresc.RVX"
clone t
wait_for "Receiving oo" 3
press Escape
check "Esc ends the receive" wait_ends 4 2
check "the trace says it was terminated" bash -c "grep ' end ' '$TRACE' | tail -1 | grep -q 'terminated (1)'"
check "status line shows Clone terminated" status_starts "ERROR: Clone terminated"
press x
check "the next key brings back the file name" eventually status_is "NONAME.RVX"
# A send at once, while the radio is still sending the rest of the stopped
# receive: the program waits for the line to be quiet and the send works.
clone p
check "the send after the stopped receive ends" wait_ends 5 12
check "... and completed" bash -c "grep ' end ' '$TRACE' | tail -1 | grep -q 'completed (0)'"
check "... after throwing away what the radio still sent" grep -q " note discarded [0-9]* bytes" "$TRACE"
check "the radio wrote what it stored after the stopped receive" wait_stored line "$WORK/afteresc.RVX"
check "the image after the stopped receive is byte for byte as before" cmp -s "$WORK/afteresc.RVX" "$IMAGE_V"

# Port #2 opens the second device.
start_radio line2 --image "$IMAGE_A" --store "$WORK/stored2.RVX"
press Escape c r 2
clone t
check "receive on Port #2 ends" wait_ends 6
check "Port #2 is the second device" bash -c "grep ' begin ' '$TRACE' | tail -1 | grep -qF 'Port #2 ($WORK/line2)'"
check "the second radio answered" grep -q "receive request" "$WORK/line2.log"
check "... and completed" bash -c "grep ' end ' '$TRACE' | tail -1 | grep -q 'completed (0)'"
clone p
check "send on Port #2 ends" wait_ends 7
check "the second radio wrote what it stored" wait_stored line2 "$WORK/stored2.RVX"
check "the second radio stored the image" cmp -s "$WORK/stored2.RVX" "$IMAGE_A"
press Escape c r 1

# A device another program holds: CLONE error at once.
flock "$WORK/line" sleep 30 &
holder=$!
check "the other program holds the device" eventually pgrep -P "$holder" -x sleep
clone t
check "a held device ends the transfer" wait_ends 8 2
check "... with CLONE error" status_starts "ERROR: CLONE error"
check "... at once ($(end_ms) ms)" test "$(end_ms)" -lt 300
check "... and the trace says it is in use" bash -c "grep ' end ' '$TRACE' | tail -1 | grep -q 'in use'"
kill "$holder"
wait "$holder" 2>/dev/null
press x
press C-c
expect_screen "EXIT=0"

# A missing device: CLONE error at once, and the program goes on.
start_linked_program "$WORK/nothere" "$WORK/nothere2"
clone t
check "a missing device ends the transfer" wait_ends 9 2
check "... with CLONE error" status_starts "ERROR: CLONE error"
check "... at once ($(end_ms) ms)" test "$(end_ms)" -lt 300
check "... naming the device" bash -c "grep ' end ' '$TRACE' | tail -1 | grep -qF '$WORK/nothere: No such file'"
press x
press Escape
check "the program goes on: the TOP MENU opens" wait_for "File" 2
press C-c
expect_screen "EXIT=0"

finish
