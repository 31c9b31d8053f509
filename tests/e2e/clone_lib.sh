# Helpers for the clone link's end-to-end tests: simulated radios on
# pseudo-terminals behind symbolic links in $WORK, the program reading them
# as Port #1 and Port #2, and its link trace.
#
#   start_radio NAME [OPTIONS...]   # kt4820-radio with --link $WORK/NAME
#   stop_radio NAME
#   start_linked_program            # build/kt4820 on $WORK/line and $WORK/line2
#   clone KEY                       # Esc, C, KEY: t PC <- TR (unsaved changes
#                                   # discarded), p PC -> TR
#   wait_ends N                     # until the trace holds N end lines
#   last_end                        # the trace's last end line
#   end_ms                          # how long the last transfer took (ms)
#   wait_stored NAME FILE           # until radio NAME says it wrote FILE anew

RADIO="$BUILD/kt4820-radio"
IMAGE_A="$BUILD/Air_usa.INI"
IMAGE_V="$(cd "$(dirname "${BASH_SOURCE[0]}")/../data" && pwd)/radio_variant.RVX"
TRACE="$WORK/trace"
TITLE="KT-4820(FOR VR-30)"
declare -A RADIO_PID

start_radio() {
    local name=$1
    shift
    rm -f "$WORK/$name" "$WORK/$name.log"
    STORED_SEEN[$name]=0
    "$RADIO" --link "$WORK/$name" "$@" >"$WORK/$name.device" 2>>"$WORK/$name.log" &
    RADIO_PID[$name]=$!
    local i=0
    while [ ! -L "$WORK/$name" ] && [ "$i" -lt 100 ]; do
        sleep 0.02
        i=$((i + 1))
    done
}

stop_radio() {
    local pid=${RADIO_PID[$1]:-}
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    RADIO_PID[$1]=
}

stop_all_radios() {
    local name
    for name in "${!RADIO_PID[@]}"; do stop_radio "$name"; done
}

# The program with Port #1 on $WORK/line and Port #2 on $WORK/line2, or on
# the devices given.
start_linked_program() {
    local com1=${1:-$WORK/line} com2=${2:-$WORK/line2}
    start_session 80 24 "cd $WORK; KT4820_COM1=$com1 KT4820_COM2=$com2 KT4820_TRACE=$TRACE $BIN; echo EXIT=\$?; sleep 600"
    wait_for "NONAME.RVX" 5
}

# A transfer's end is traced before the program has drawn its outcome (and
# written its backup); keys sent meanwhile may be dropped. So the next
# transfer starts once the status line no longer shows the progress bar, and
# each menu key once its menu is on the screen.
clone() {
    until_settled && step Escape "TOP MENU" && step c " RS-232C   " && press "$1" || return 1
    # The image of an earlier read is in no file, so it counts as changed and
    # a read asks first: these tests let it go.
    if [ "$1" = t ] && pane | grep -qF "The image has changes that are not saved."; then press d; fi
}
until_settled() {
    local i=0
    while [ "$i" -lt 200 ]; do
        [[ "$(status_row)" =~ ^(Receiving|Sending)\  ]] || return 0
        sleep 0.05
        i=$((i + 1))
    done
    return 1
}

ends() {
    local n
    n=$(grep -c ' end ' "$TRACE" 2>/dev/null)
    echo "${n:-0}"
}

wait_ends() { # wait_ends N [SECONDS]
    local n=$1 limit=${2:-6} i=0
    while [ "$(ends)" -lt "$n" ] && [ "$i" -lt $((limit * 20)) ]; do
        sleep 0.05
        i=$((i + 1))
    done
    [ "$(ends)" -ge "$n" ]
}

# The radio writes its --store file only after it echoed the PC's end of
# data, so the program's trace can say "completed" before the file is there:
# wait for the radio's own line about it. Every call waits for one more such
# line than the call before for that radio.
declare -A STORED_SEEN
wait_stored() { # wait_stored NAME FILE [SECONDS]
    local log="$WORK/$1.log" file=$2 limit=${3:-4} i=0 want=$((${STORED_SEEN[$1]:-0} + 1)) n
    while [ "$i" -lt $((limit * 20)) ]; do
        n=$(grep -cF "kt4820-radio: wrote $file" "$log" 2>/dev/null)
        if [ "${n:-0}" -ge "$want" ]; then
            STORED_SEEN[$1]=$n
            return 0
        fi
        sleep 0.05
        i=$((i + 1))
    done
    return 1
}

last_end() { grep ' end ' "$TRACE" | tail -1; }
end_ms() { last_end | sed -n 's/.* after \([0-9]*\) ms:.*/\1/p'; }

status_row() { pane_row 24; }
status_is() { [ "$(status_row)" = "$(printf '%-61s%s' "$1" "$TITLE")" ]; }
# status_starts TEXT: true once the status line begins with TEXT (3 s at most).
status_starts() {
    local i=0
    while [ "$i" -lt 60 ]; do
        [[ "$(status_row)" == "$1"* ]] && return 0
        sleep 0.05
        i=$((i + 1))
    done
    return 1
}

# A clone file made of the header and blocks 1..K of one file and K+1..55 of
# another.
mixed_image() { # mixed_image FIRST K REST OUT
    { head -n $(($2 + 1)) "$1"; tail -n +$(($2 + 2)) "$3"; } >"$4"
}

# Points a link at the device of a running radio.
relink() { ln -sfn "$(readlink "$WORK/$2")" "$WORK/$1"; }

at_exit stop_all_radios
