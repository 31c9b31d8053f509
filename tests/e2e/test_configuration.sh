#!/usr/bin/env bash
# The configuration file: model, region, expert and Port #1 from it in the
# full screen and the modes; the command line and the variables go before
# it; a wrong line is named with the file, the line and the key and left
# out; the program never writes the file.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clone_lib.sh"

# The last rows of the pane as one line: a message the screen broke in rows.
joined() { pane | tail -"$1" | sed 's/^ //' | tr -s ' \n' '  '; }

cd "$WORK" || exit 1
CONF="$CONFIG_DIR/kt4820.conf"
mkdir -p "$CONFIG_DIR"
cat >"$CONF" <<CONF
# the club's VR-40
model = V40
region = OTHER
expert = yes
port1 = $WORK/line
CONF
cp "$CONF" "$WORK/conf.before"
start_radio line --image "$IMAGE_V"

# The full screen without a switch: a VR-40 from Air_othr.INI, expert, and
# Port #1 the radio of port1.
start_session 80 24 "cd $WORK; KT4820_TRACE=$TRACE $BIN; echo EXIT=\$?; sleep 600"
check "model = V40: the VR-40's title" wait_for "KT-4820(FOR VR-40)" 5
check "... and its DUPLEX row" wait_for "DUPLEX function"
check "region = OTHER: the edges of Air_othr.INI" wait_for "RxEDGE L|U [MHz]│ [108.000]"
# USABLE ch changes only in expert mode.
press Down Down Down Down Down Space
check "expert = yes: USABLE ch can be changed" wait_for "USABLE ch       │  MEMO ONLY"
TITLE="KT-4820(FOR VR-40)"
clone t
check "port1: the read goes to its device" wait_ends 1 15
check "... named in the trace" bash -c "grep ' begin ' '$TRACE' | tail -1 | grep -qF 'Port #1 ($WORK/line)'"
check "... and the read completed" status_starts "Read 880 bytes from the radio in "
press Right C-c
press d
expect_screen "EXIT=0"

# The command line and the variables go before the file.
start_session 80 24 "cd $WORK; KT4820_COM1=$WORK/nosuch $BIN /V30 /USA; echo EXIT=\$?; sleep 600"
check "/V30 goes before model = V40" wait_for "KT-4820(FOR VR-30)" 5
check "/USA goes before region = OTHER" wait_for "RxEDGE L|U [MHz]│ [118.000]"
TITLE="KT-4820(FOR VR-30)"
clone t
wait_for "no such device" 3
check "KT4820_COM1 goes before port1, and the cause names the variable, not port1" \
    bash -c 'grep -qF "$1: no such device: plug in the cable or check KT4820_COM1" <<<"$2"' \
    _ "$WORK/nosuch" "$(joined 4)"
press x C-c
expect_screen "EXIT=0"

# The modes: the model of the file unless /V30, the device of port1.
"$BIN" --show "$IMAGE_A" >"$WORK/out" 2>"$WORK/err"
check "--show: the VR-40's DUP FREQ. column from model = V40" grep -qF "DUP FREQ." "$WORK/out"
"$BIN" --show "$IMAGE_A" /V30 >"$WORK/out" 2>"$WORK/err"
check "--show /V30: none" bash -c "! grep -qF 'DUP FREQ.' '$WORK/out'"
"$BIN" --read "$WORK/read.RVX" >"$WORK/out" 2>"$WORK/err"
check "--read: from the device of port1" cmp -s "$WORK/read.RVX" "$IMAGE_V"
"$BIN" --ports >"$WORK/out" 2>"$WORK/err"
check "--ports: the device of port1 is Port #1" grep -qE "^$WORK/line .*Port #1" "$WORK/out"

# A wrong line is named with the file, the line and the key, and left out;
# the other lines count. The screen says how many, the first whole, and
# where they all are, however long the first is.
cat >"$CONF" <<CONF
colour = red, and a long story after it that goes on and on
model = V50
region = OTHER
this line is no setting
CONF
cp "$CONF" "$WORK/conf.before"
start_program 80 24
expect_screen "NONAME.RVX"
said=$(joined 6)
check "the screen says how many lines are left out and where they all are" bash -c \
    'grep -qF "$1: 3 lines are left out (kt4820 --config lists them all);" <<<"$2"' _ "$CONF" "$said"
check "... and the first whole" bash -c \
    'grep -qF "the first, line 1: colour: no such setting (model, region, expert, port1, port2, backup_keep, airports_url)" <<<"$1"' \
    _ "$said"
check "... the program goes on as without them: a VR-30 from Air_othr.INI" \
    wait_for "RxEDGE L|U [MHz]│ [108.000]"
press Right
check "... until the next key" wait_gone "left out" 2
press C-c
expect_screen "EXIT=0"

# kt4820 --config: the file, each key's value and where it comes from, and
# every line left out; 1 since lines were left out.
KT4820_COM2=/dev/ttyACM7 "$BIN" --config /EXPERT >"$WORK/out" 2>"$WORK/err"
echo $? >"$WORK/rc"
check "--config: status 1 with lines left out, nothing on standard error" \
    bash -c "[ \$(cat '$WORK/rc') = 1 ] && [ ! -s '$WORK/err' ]"
check "... the file read" grep -qxF "file: $CONF" "$WORK/out"
for row in "model +default +VR-30" "region +line 3 +OTHER" "expert +/EXPERT +yes" \
    "port2 +KT4820_COM2 +/dev/ttyACM7" "backup_keep +default +500"; do
    check "... '$row'" grep -qE "^$row\$" "$WORK/out"
done
check "... every line left out, with why" bash -c "grep -A3 -xF 'left out:' '$WORK/out' |
    grep -qF \"  line 2: model: 'V50' is not V40 or V30\" &&
    grep -qF \"  line 4: 'this line is no setting' is not a key = value line\" '$WORK/out' &&
    grep -qF '  line 1: colour: no such setting' '$WORK/out'"

"$BIN" --check "$IMAGE_A" >"$WORK/out" 2>"$WORK/err"
echo $? >"$WORK/rc"
check "--check: the wrong lines on standard error, one a line, and the mode runs" \
    bash -c "[ \"\$(cat '$WORK/rc')\" = 0 ] &&
        grep -qxF 'kt4820: $CONF line 2: model: '\"'\"'V50'\"'\"' is not V40 or V30; the line is left out' '$WORK/err' &&
        grep -qF 'kt4820: $CONF line 1: colour: no such setting' '$WORK/err'"
check "the program never wrote the file" cmp -s "$CONF" "$WORK/conf.before"

# The model as the radio names it, and a truth value in the usual words.
printf 'model = VR-40\nexpert = true\n' >"$CONF"
cp "$CONF" "$WORK/conf.before"
run --config
check "--config: status 0 without a line left out" rc_is 0
check "... model = VR-40 is the VR-40, from its line" grep -qE "^model +line 1 +VR-40$" "$WORK/out"
check "... expert = true is yes" grep -qE "^expert +line 2 +yes$" "$WORK/out"
check "... no line left out" grep -qxF "no line left out" "$WORK/out"
start_program 80 24
check "model = VR-40 in the full screen: the VR-40's title" wait_for "KT-4820(FOR VR-40)" 5
press Down Down Down Down Down Space
check "... expert = true: USABLE ch can be changed" wait_for "USABLE ch       │  MEMO ONLY"
press C-c
wait_for "discard them" 2 && press d
expect_screen "EXIT=0"

# A file larger than 64 KiB is refused whole, with its size.
{ echo "model = VR-40"; head -c 70000 /dev/zero | tr '\0' '#'; } >"$CONF"
cp "$CONF" "$WORK/conf.before"
run --check "$IMAGE_A"
check "a file over 64 KiB: its size named, its settings left out" \
    err_has "kt4820: $CONF: 70014 bytes: larger than the 64 KiB a configuration file may hold; its settings are left out"
run --config
check "... --config: the model is the default, status 1" \
    bash -c "[ \$(cat '$WORK/rc') = 1 ] && grep -qE '^model +default +VR-30$' '$WORK/out'"
rm "$CONF"
run --config
check "--config without a file: where it would be, status 0" \
    bash -c "[ \$(cat '$WORK/rc') = 0 ] &&
        grep -qxF 'file: none (kt4820 reads $CONF when it is there)' '$WORK/out'"

stop_all_radios
finish
