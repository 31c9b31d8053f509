#!/usr/bin/env bash
# make demo-fleet: a rack of radios without radios. Starts RADIOS simulated
# radios (4 unless told), each on a pseudo-terminal of its own, paced at the
# real line rate; the last one stores a bit of what it is sent wrong, for
# --verify to find. Then a shell in START_DIR (the directory make was called
# from), with build/kt4820 first on PATH and PORTS holding a --port for every
# radio; the radios end when the shell does.
#
#   tools/demo-fleet.sh [--unpaced] [BUILD_DIR [START_DIR [RADIOS]]]
#
# --unpaced: the radios answer at once (for the tests).
set -eu

pace=--pace
if [ "${1:-}" = --unpaced ]; then
    pace=
    shift
fi
BUILD=$(cd "${1:-build}" && pwd)
START=$(cd "${2:-.}" && pwd)
RADIOS=${3:-4}
case $RADIOS in
    '' | *[!0-9]*) echo "demo-fleet: RADIOS is a number, not $RADIOS" >&2; exit 2 ;;
esac
if [ "$RADIOS" -lt 2 ] || [ "$RADIOS" -gt 16 ]; then
    echo "demo-fleet: between 2 and 16 radios" >&2
    exit 2
fi
for program in kt4820 kt4820-radio; do
    if [ ! -x "$BUILD/$program" ]; then
        echo "demo-fleet: $BUILD/$program is missing; run make first" >&2
        exit 1
    fi
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kt4820-demo-fleet.XXXXXX")
pids=()
stop() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap stop EXIT
trap 'exit 129' HUP
trap 'exit 143' TERM

PORTS=
for n in $(seq "$RADIOS"); do
    fault=()
    [ "$n" = "$RADIOS" ] && fault=(--fault bad-store=2)
    # shellcheck disable=SC2086 # $pace is one word or none
    "$BUILD/kt4820-radio" $pace --link "$WORK/radio$n" --store "$WORK/radio$n.stored.RVX" \
        "${fault[@]}" >/dev/null 2>"$WORK/radio$n.log" &
    pids+=($!)
    PORTS+="--port $WORK/radio$n "
done
for i in $(seq 100); do [ -L "$WORK/radio$RADIOS" ] && break; sleep 0.05; done
PORTS=${PORTS% }

cat <<TEXT
kt4820 fleet demo: $RADIOS simulated radios${pace:+ at 2400 bit/s}, $WORK/radio1 to radio$RADIOS;
radio$RADIOS stores a bit of what it is sent wrong (--verify finds it).
\$PORTS holds a --port for each of them. Try:
  kt4820 --write $BUILD/Air_usa.INI \$PORTS --verify
  mkdir rack && kt4820 --read rack \$PORTS
  kt4820 --write rack/radio1.RVX \$PORTS --report report.csv
The shell runs in $START; exit ends the demo and the radios.
TEXT

cd "$START"
# The shell ends with the status of the last command typed: not the demo's.
PORTS=$PORTS PATH="$BUILD:$PATH" PS1='fleet-demo$ ' bash --norc --noprofile -i || true
echo "demo ended; the radios' logs and what each was last sent are in $WORK"
