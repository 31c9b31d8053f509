#!/usr/bin/env bash
# make demo-fleet as a user runs it: a shell in the directory make was
# called from, where $PORTS names every simulated radio, the last of which
# stores a bit wrong; a write to them all with --verify finds it, and the
# radios end with the shell.
source "$(dirname "$0")/lib.sh"

DEMO="$(cd "$(dirname "$0")/../.." && pwd)/tools/demo-fleet.sh"
mkdir -p "$WORK/club"
start_session 100 30 "cd $WORK/club; $DEMO --unpaced $BUILD $WORK/club 3; echo DEMO-EXIT=\$?; sleep 600"
check "the demo's shell starts" wait_for "fleet-demo\$" 10
radios=$(pane | sed -n 's/^kt4820 fleet demo: 3 simulated radios, \(.*\)\/radio1 to radio3;$/\1/p')
check "the demo names its radios" test -n "$radios"
type_text "kt4820 --write $BUILD/Air_usa.INI \$PORTS --verify --report report.csv"
tmx send-keys -t main Enter
check "the write ends with the report" wait_for "radio3  " 10
check "the good radios verified" \
    bash -c "[ \"\$(tmux -L $SOCKET capture-pane -p -t main | grep -c '/radio[12] .* verified ')\" = 2 ]"
check "the last radio's wrong bit found, in its cell" \
    bash -c "tmux -L $SOCKET capture-pane -p -t main | grep -qE '/radio3 +/dev/[^ ]+ +failed +[0-9.]+ +channel 1 FREQUENCY'"
check "... as --diff names it" bash -c "grep -q 'radio3,.*,failed,.*,channel 1 FREQUENCY: ' '$WORK/club/report.csv'"
type_text "exit"
tmx send-keys -t main Enter
check "the demo ends" wait_for "DEMO-EXIT=0" 10
check "the radios end with it" eventually test ! -e "$radios/radio1" -a ! -e "$radios/radio3"
rm -rf "$radios"
finish
