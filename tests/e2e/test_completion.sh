#!/usr/bin/env bash
# The command line as the shell completes it: the
# bash completion the build makes from the option table offers the modes
# and options --help names and no other, the words of each value the usage
# gives as choices, 1, 2 and usb after --port, the services one after each
# comma, the files of the kind each value is (PDF after --output of --card);
# and kt4820-radio's completion offers the options and faults its --help
# names. That the man page names the same is the docs test's
# (tests/doc/test_docs.sh).
source "$(dirname "$0")/lib.sh"

COMPLETION="$BUILD/kt4820.bash"
RADIO_COMPLETION="$(cd "$(dirname "$0")/../../completion" && pwd)/kt4820-radio.bash"
cd "$WORK" || exit 1
touch plan.RVX list.csv card.pdf notes.txt

sorted() { tr -s ' \n' '\n\n' | sed '/^$/d' | sort | tr '\n' ' '; }
# completes WORD...: what the completion offers for the last word after the
# others, sorted, on one line.
completes() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _kt4820
             printf "%s\n" "${COMPREPLY[@]}"' _ "$COMPLETION" kt4820 "$@" 2>/dev/null | sorted
}
offers() { # offers "EXPECTED ..." WORD...: exactly those, in any order
    local expected=$1
    shift
    [ "$(completes "$@")" = "$(sorted <<<"$expected")" ]
}
named=$("$BIN" --help | grep -o -- '--[a-z]*' | sort -u | tr '\n' ' ')

check "the completion is made" test -s "$COMPLETION"
check "after --: every mode and option --help names, and no other" offers "$named" --
ports=" $(completes --read x.RVX --port '')"
for p in 1 2 usb; do check "--port: $p" grep -qF " $p " <<<"$ports"; done
while read -r option words; do
    check "$option: $words" offers "${words//|/ }" --show x.RVX "$option" ''
done < <("$BIN" --help | grep -o -- '\[--[a-z]* [a-z0-9]*|[a-z0-9|]*\]' | tr -d '[]')
check "--service: one after each comma" offers "TWR,TWR TWR,GND TWR,ATIS TWR,CLD TWR,APP TWR,DEP TWR,CTAF TWR,UNIC" \
    --import list.csv --service TWR,
check "--output: channel lists and clone files" offers "list.csv plan.RVX" --export plan.RVX --output ''
check "--output of --card: PDF files" offers "card.pdf" --card plan.RVX --output ''
check "--import: channel lists" offers "list.csv" --import ''
check "--report: channel lists" offers "list.csv" --write plan.RVX --report ''
check "--airport: nothing" offers "" --import list.csv --airport ''
check "a mode's file: clone files" offers "plan.RVX" --show ''

# kt4820-radio's completion: the options and the faults its --help lists,
# and no other; clone files after --image.
radio_completes() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _kt4820_radio
             printf "%s\n" "${COMPREPLY[@]}"' _ "$RADIO_COMPLETION" kt4820-radio "$@" 2>/dev/null |
        sorted
}
radio_help=$("$BUILD/kt4820-radio" --help)
radio_options=$(grep -o -- '--[a-z]*' <<<"$radio_help" | sort -u | tr '\n' ' ')
faults=$(sed -n '/^faults:/,$p' <<<"$radio_help" | awk 'NR > 1 { sub(/N$/, "", $1); print $1 }')
check "kt4820-radio: every option its --help names (and --help), and no other" \
    test "$(radio_completes --)" = "$(sorted <<<"$radio_options --help")"
check "kt4820-radio --fault: every fault its --help names, and no other" \
    test "$(radio_completes --fault '')" = "$(sorted <<<"$faults")"
check "kt4820-radio --fault dr: drop=, for the number to follow" \
    test "$(radio_completes --fault dr)" = "drop= "
check "kt4820-radio --image: clone files" test "$(radio_completes --image '')" = "plan.RVX "
demo_completes() {
    bash -c 'source "$1"; source "$2"; shift 2; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _kt4820_radio
             printf "%s\n" "${COMPREPLY[@]}"' _ "$COMPLETION" "$RADIO_COMPLETION" kt4820-radio "$@" 2>/dev/null |
        sorted
}
check "kt4820-radio --demo --s: kt4820's words, not the radio's" \
    test "$(demo_completes --pace --demo --sh)" = "--show "

finish
