#!/usr/bin/env bash
# Finding the cable: kt4820 --ports on a pseudo-terminal given by KT4820_COM1
# (free, held by another process, not this user's), the causes a failed
# transfer shows on the screen, and the program's own lock file for the
# device while a transfer runs, gone afterwards and after SIGTERM.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clone_lib.sh"

LOCKS="$WORK/locks"
mkdir -p "$LOCKS"
start_radio line --image "$IMAGE_A" --gap 40
DEVICE=$(readlink -f "$WORK/line")
LOCK="$LOCKS/LCK..$(basename "$DEVICE")"
ports() { env KT4820_COM1="$1" KT4820_LOCK_DIR="$LOCKS" "$BIN" --ports; }

out=$(ports "$DEVICE")
check "--ports lists the device of KT4820_COM1 as Port #1, free ($out)" \
    bash -c 'grep -E "^$1 .*Port #1 +ok$" <<<"$2" >/dev/null' _ "$DEVICE" "$out"
check "... with a header" bash -c 'head -1 <<<"$1" | grep -q "^DEVICE .*ACCESS$"' _ "$out"
out=$(ports /dev/no-such-tty)
check "... and a device that is not there as missing" \
    bash -c 'grep -E "^/dev/no-such-tty .*Port #1 +missing$" <<<"$1" >/dev/null' _ "$out"

# Another user: as nobody, a device of group dialout (as CI runs as root).
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && getent group dialout >/dev/null; then
    chgrp dialout "$DEVICE" && chmod 660 "$DEVICE"
    out=$(setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env KT4820_COM1="$DEVICE" KT4820_LOCK_DIR="$LOCKS" "$BIN" --ports 2>&1)
    check "... and a device this user may not open, with the group to join ($out)" \
        bash -c 'grep -qF "no permission: join group dialout (then log in again)" <<<"$1"' _ "$out"
    # The same user in the program: the cause on the screen after Esc c t.
    start_session 80 24 "cd /; setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env KT4820_COM1=$DEVICE KT4820_LOCK_DIR= $BIN; echo EXIT=\$?; sleep 600"
    wait_for "NONAME.RVX" 5
    clone t
    check "... and the program shows it after Esc c t" \
        wait_for "$DEVICE: no permission: join group dialout (then log in again)" 3
    press C-c
    expect_screen "EXIT=0"
else
    echo "skip: the permission case needs root, setpriv and a dialout group"
fi

# Held by another process (-o: the lock stays with flock, not its sleep).
flock -o "$DEVICE" sleep 60 &
holder=$!
for i in $(seq 100); do grep -q " $holder " /proc/locks && break; sleep 0.02; done
out=$(ports "$DEVICE")
check "--ports says who holds it ($out)" \
    bash -c 'grep -qF "busy: used by PID $1 (flock)" <<<"$2"' _ "$holder" "$out"

start_session 80 24 "cd $WORK; KT4820_COM1=$DEVICE KT4820_LOCK_DIR=$LOCKS KT4820_TRACE=$TRACE $BIN; echo EXIT=\$?; sleep 600"
wait_for "NONAME.RVX" 5
clone t
check "a held device: the cause is on the screen" wait_for "$DEVICE is in use by PID $holder (flock)" 3
check "... under ERROR: CLONE error" status_starts "ERROR: CLONE error"
check "... and the program wrote no lock file of its own" test ! -e "$LOCK"
press Right
check "... both gone after the next key" wait_gone "is in use by PID" 2
sleeper=$(cat "/proc/$holder/task/$holder/children" 2>/dev/null)
kill "$holder" $sleeper 2>/dev/null
wait "$holder" 2>/dev/null

# The program's own lock file while the transfer runs, none after it.
clone t
check "a transfer takes the device's lock file" bash -c \
    'for i in $(seq 100); do [ -s "$1" ] && exit 0; sleep 0.02; done; exit 1' _ "$LOCK"
pid=$(tr -d ' \n' <"$LOCK" 2>/dev/null)
check "... holding the program's process number ($pid)" test -n "$pid" -a -d "/proc/$pid"
check "... in the conventional form" bash -c '[[ "$(cat "$1")" =~ ^\ *[0-9]+$ ]] && [ $(wc -c <"$1") = 11 ]' _ "$LOCK"
out=$(ports "$DEVICE")
check "... which --ports shows as busy" bash -c 'grep -qF "busy: used by PID $1 (kt4820)" <<<"$2"' _ "$pid" "$out"
check "the transfer ends" wait_ends 2 20
check "... with a confirmation" status_starts "Read 880 bytes from the radio in "
check "... and the lock file is gone" bash -c \
    'for i in $(seq 50); do [ ! -e "$1" ] && exit 0; sleep 0.02; done; exit 1' _ "$LOCK"

# SIGTERM during a transfer: the lock file goes with the program.
clone t
check "another transfer takes the lock file" bash -c \
    'for i in $(seq 100); do [ -s "$1" ] && exit 0; sleep 0.02; done; exit 1' _ "$LOCK"
pid=$(tr -d ' \n' <"$LOCK")
kill -TERM "$pid"
check "SIGTERM ends the program" wait_for "EXIT=" 5
check "... and the lock file is gone" test ! -e "$LOCK"

# A fatal signal runs no destructor: the lock file and the device's
# exclusive use go all the same, from the full screen and from --read.
lock_taken() { eventually test -s "$LOCK"; }
start_session 80 24 "cd $WORK; KT4820_COM1=$DEVICE KT4820_LOCK_DIR=$LOCKS $BIN; echo EXIT=\$?; sleep 600"
wait_for "NONAME.RVX" 5
clone t
check "SIGQUIT: a transfer takes the lock file" lock_taken
kill -QUIT "$(tr -d ' \n' <"$LOCK")"
check "SIGQUIT ends the program as it would" wait_for "EXIT=131" 5
check "... and the lock file is gone" test ! -e "$LOCK"
KT4820_COM1=$DEVICE KT4820_LOCK_DIR=$LOCKS "$BIN" --read "$WORK/quit.RVX" --quiet &
reader=$!
check "... and the device free for the next one: --read takes the lock file" lock_taken
kill -QUIT "$reader"
wait "$reader"
check "SIGQUIT ends --read as it would ($?)" test "$?" = 131
check "... the lock file is gone, and nothing was saved" \
    bash -c '[ ! -e "$1" ] && [ ! -e "$2" ]' _ "$LOCK" "$WORK/quit.RVX"

# A device that is not there: its cause on the screen.
start_session 80 24 "cd $WORK; KT4820_COM1=$WORK/nosuch KT4820_LOCK_DIR=$LOCKS $BIN; echo EXIT=\$?; sleep 600"
wait_for "NONAME.RVX" 5
clone t
check "a missing device: the cause is on the screen" wait_for "$WORK/nosuch: no such device:" 3
joined=$(pane | tail -3 | tr -s ' \n' '  ')
check "... all of it, on the next row where one is too short" \
    bash -c 'grep -qF "no such device: plug in the cable or check KT4820_COM1" <<<"$1"' _ "$joined"
check "... and no advice to set the variable that named it" \
    bash -c '! grep -qF "set KT4820_COM1" <<<"$1"' _ "$joined"
press C-c
expect_screen "EXIT=0"
stop_all_radios
finish
