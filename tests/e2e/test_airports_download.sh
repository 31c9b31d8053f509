#!/usr/bin/env bash
# The airport data at hand: kt4820 --airports update against a server of the
# test's own on 127.0.0.1 (airport_server.py, never the internet): a whole
# download, a 304 on the second update, and each failure (404, a refused
# connection, a transfer cut in the middle, a server that stalls, a file
# that is not OurAirports') keeping the copy there was byte for byte and
# naming the cause; a proxy as curl users set it; --airports alone; the age
# of old data; the bar on a terminal.
source "$(dirname "$0")/lib.sh"

HERE="$(cd "$(dirname "$0")" && pwd)"
FIXTURE="$HERE/../data/airports"
SERVED="$WORK/served"
mkdir -p "$SERVED/published"
cp "$FIXTURE/airports.csv" "$FIXTURE/airport-frequencies.csv" "$SERVED/published/"
touch -d "3 days ago" "$SERVED/published/"*.csv
PUBLISHED=$(date -d "3 days ago" +%F)

python3 "$HERE/airport_server.py" "$SERVED" &
SERVER=$!
at_exit 'kill "$SERVER" 2>/dev/null; wait "$SERVER" 2>/dev/null'
eventually test -s "$SERVED/port" || { echo "FAIL: the test's server did not start"; exit 1; }
PORT=$(cat "$SERVED/port")
URL="http://127.0.0.1:$PORT/"
mkdir -p "$CONFIG_DIR"
echo "airports_url = $URL" >"$CONFIG_DIR/kt4820.conf"

# libcurl comes with the first download, not with every start of the program.
check "the program is not linked with libcurl" bash -c "! readelf -d '$BIN' | grep -q 'NEEDED.*libcurl'"

behaviour() { printf '%s\n' "$@" >"$SERVED/behaviour"; }
out_has() { grep -qxF -- "$1" "$WORK/out"; }
kept_as_before() { cmp -s "$AIRPORT_DIR/airports.csv" "$WORK/airports.before" &&
    cmp -s "$AIRPORT_DIR/airport-frequencies.csv" "$WORK/frequencies.before"; }
cd "$WORK" || exit 1

# --- nothing kept yet ---
run --airports
check "--airports without data: exit 1" rc_is 1
check "... says how to get it" err_has "kt4820: no airport data in $AIRPORT_DIR: kt4820 --airports update"
run --plan KPAO KOAK --into plan.RVX
check "--plan without data: exit 1, and says how to get it" \
    bash -c "[ \"\$(cat rc)\" = 1 ] && grep -qF 'kt4820 --airports update' err && [ ! -e plan.RVX ]"
behaviour "airports.csv 404" "airport-frequencies.csv 404"
run --airports update
check "a first update that fails: exit 1" rc_is 1
check "... names the cause, and that there was no copy" \
    err_has "kt4820: airport-frequencies.csv: the server answered 404 Not Found; there is no copy yet"
check "... and keeps nothing" test ! -e "$AIRPORT_DIR/airports.csv"

# --- a whole download ---
behaviour
run --airports update
check "--airports update: exit 0" rc_is 0
check "... airports.csv downloaded, dated as the server dates it" \
    out_has "airports.csv: downloaded, 10 airports of $PUBLISHED"
check "... airport-frequencies.csv too" \
    out_has "airport-frequencies.csv: downloaded, 23 frequencies of $PUBLISHED"
check "... the files are the server's, byte for byte" \
    bash -c "cmp -s '$AIRPORT_DIR/airports.csv' '$SERVED/published/airports.csv' &&
             cmp -s '$AIRPORT_DIR/airport-frequencies.csv' '$SERVED/published/airport-frequencies.csv'"
check "... the validators kept beside them" grep -q '^etag = "' "$AIRPORT_DIR/airports.csv.source"
check "... no progress on standard error when it is not a terminal" test ! -s err
cp "$AIRPORT_DIR/airports.csv" airports.before
cp "$AIRPORT_DIR/airport-frequencies.csv" frequencies.before

run --airports
check "--airports: exit 0" rc_is 0
check "... says where the data is" out_has "airport data in $AIRPORT_DIR"
check "... each file's date and what it holds" \
    bash -c "grep -qE '^  airports.csv +$PUBLISHED  10 airports$' out &&
             grep -qE '^  airport-frequencies.csv +$PUBLISHED  23 frequencies$' out"
check "... and no age notice for data 3 days old" test ! -s err

# --- the second update: conditional, nothing downloaded ---
: >"$SERVED/requests.log"
run --airports update
check "a second update: exit 0" rc_is 0
check "... up to date, both" bash -c "grep -qxF 'airports.csv: up to date (the copy of $PUBLISHED)' out &&
    grep -qxF 'airport-frequencies.csv: up to date (the copy of $PUBLISHED)' out"
check "... asked conditionally" test "$(grep -c 'etag="' "$SERVED/requests.log")" = 2
check "... the copies as they were" kept_as_before
run --airports update --quiet
check "--quiet: nothing on standard output" bash -c "[ \"\$(cat rc)\" = 0 ] && [ ! -s out ]"

# --- failures: each keeps the copy, byte for byte, and says why ---
# A new edition on the server, so that nothing is up to date.
echo '99003,2434,"EGLL","ATIS","HEATHROW INFORMATION",128.075' >>"$SERVED/published/airport-frequencies.csv"
echo '16790,"CA36","heliport","Another Heliport",37.6,-122.3,20,"NA","US","US-CA","X","no",,,,,,' >>"$SERVED/published/airports.csv"
touch -d "3 days ago" "$SERVED/published/"*.csv
KEPT="the copy of $PUBLISHED is kept"
failure_kept() { # failure_kept NAME BEHAVIOUR CAUSE: the update with both files served so
    behaviour "airports.csv $2" "airport-frequencies.csv $2"
    run --airports update
    check "$2: exit 1" rc_is 1
    check "$2: the cause named" err_has "kt4820: $1: $3"
    check "$2: the copy kept, said" grep -qE "^kt4820: $1: .*; $KEPT\$" "$WORK/err"
    check "$2: both copies byte for byte as before" kept_as_before
}
failure_kept airport-frequencies.csv 404 "the server answered 404 Not Found"
failure_kept airports.csv cut "the transfer was cut after"
KT4820_DOWNLOAD_STALL=1 failure_kept airports.csv stall "nothing came from 127.0.0.1:$PORT for 1 s (after"
failure_kept airports.csv html "what ${URL}airports.csv sent is not OurAirports' airports.csv"
failure_kept airport-frequencies.csv html \
    "what ${URL}airport-frequencies.csv sent is not OurAirports' airport-frequencies.csv"
behaviour "airports.csv cut" "airport-frequencies.csv cut"
run --airports update
check "cut: the bytes that came and those announced" err_has \
    "the transfer was cut after $(($(wc -c <"$SERVED/published/airports.csv") / 2)) of $(wc -c <"$SERVED/published/airports.csv") bytes"

# Nothing listens on the port a server just left.
CLOSED=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
echo "airports_url = http://127.0.0.1:$CLOSED/data" >"$CONFIG_DIR/kt4820.conf"
run --airports update
check "a refused connection: exit 1" rc_is 1
check "... named for each file" bash -c "grep -qxF 'kt4820: airports.csv: no connection to 127.0.0.1:$CLOSED (Connection refused); $KEPT' err &&
    grep -qF 'kt4820: airport-frequencies.csv: no connection to 127.0.0.1:$CLOSED' err"
check "... the copies as they were" kept_as_before

# --- the proxy, as curl reads it ---
behaviour
: >"$SERVED/requests.log"
echo "airports_url = http://mirror.invalid/ourairports/" >"$CONFIG_DIR/kt4820.conf"
http_proxy="http://127.0.0.1:$PORT" run --airports update
check "through http_proxy: exit 0" rc_is 0
check "... the proxy was asked for the mirror's file" \
    grep -qF "GET http://mirror.invalid/ourairports/airports.csv" "$SERVED/requests.log"
check "... the new edition kept" out_has "airports.csv: downloaded, 11 airports of $PUBLISHED"
echo "airports_url = $URL" >"$CONFIG_DIR/kt4820.conf"
http_proxy="http://127.0.0.1:$CLOSED" no_proxy=127.0.0.1 run --airports update
check "no_proxy: the server asked directly" rc_is 0

# --- old data ---
touch -d "62 days ago" "$AIRPORT_DIR/airports.csv"
run --airports
check "data older than a cycle: its age said" \
    err_has "kt4820: airport data of $(date -d '62 days ago' +%F), 62 days old: kt4820 --airports update"
run --plan KPAO KSQL --into plan.RVX
check "... by --plan too, which still plans" \
    bash -c "[ \"\$(cat rc)\" = 0 ] && grep -qF '62 days old: kt4820 --airports update' err"

# --- on a terminal: the bar, with the percent of the size known ---
behaviour "airports.csv stall"
echo '16791,"CA37","heliport","A Third Heliport",37.7,-122.3,20,"NA","US","US-CA","X","no",,,,,,' >>"$SERVED/published/airports.csv"
start_session 80 24 "cd $WORK; KT4820_DOWNLOAD_STALL=5 $BIN --airports update; echo EXIT=\$?; sleep 600"
check "a terminal shows the bar with the percent" wait_for "airports.csv  [##########          ]  50%" 10
check "... and then the cause" wait_for "nothing came from 127.0.0.1:$PORT for 5 s" 15
check "... the bar gone from its line" bash -c "! tmux -L '$SOCKET' capture-pane -p -t main | grep -qF '50%'"
check "... the update ends" wait_for "EXIT=1" 10

finish
