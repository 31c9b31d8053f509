#!/usr/bin/env bash
# The docs say what the program does: every option, mode and switch
# kt4820 --help names is in kt4820(1) and the page names no other, and
# kt4820-radio's options and faults are in kt4820-radio(1); every key
# kt4820 --config lists is in kt4820.conf(5) and the page names no other;
# and every command block of README.md and doc/manual.md marked runnable (```sh
# runnable) runs without failing, against a simulated radio and the sample
# plan, in a directory of its own that is also its HOME.
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/../e2e/clone_lib.sh"

SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
MAN1="$SOURCE_DIR/doc/kt4820.1"
MAN5="$SOURCE_DIR/doc/kt4820.conf.5"

# The words of a man page as its reader sees them: "\-\-read" as "--read".
unescaped() { sed 's/\\-/-/g; s/\\(em/ /g' "$1"; }
listed() { tr ' ' '\n' | sed '/^$/d' | sort -u; }
# The words of $1 that are not among those of $2, one a line.
missing() { comm -23 <(listed <<<"$1") <(listed <<<"$2"); }

# The words a program gives ($3) and those its page has ($4), both ways:
# "PAGE names every WHAT of SOURCE" and "... no WHAT that SOURCE has not".
both_ways() { # both_ways PAGE WHAT SOURCE PROGRAM_WORDS PAGE_WORDS
    local gone extra
    gone=$(missing "$4" "$5")
    check "$1 names every $2 of $3${gone:+ (missing: ${gone//$'\n'/ })}" test -z "$gone"
    extra=$(missing "$5" "$4")
    check "$1 names no $2 that $3 has not${extra:+ (extra: ${extra//$'\n'/ })}" test -z "$extra"
}

# Options and modes: both ways.
help_words=$("$BIN" --help | grep -o -- '--[a-z][a-z-]*' | tr '\n' ' ')
man_words=$(unescaped "$MAN1" | grep -o -- '--[a-z][a-z-]*' | tr '\n' ' ')
check "kt4820 --help names options and modes" test -n "$help_words"
both_ways "kt4820(1)" "option or mode" "--help" "$help_words" "$man_words"

# The simulated radio's options and faults are in kt4820-radio(1).
radio_help=$("$BUILD/kt4820-radio" --help)
radio_words="$(grep -o -- '--[a-z][a-z-]*' <<<"$radio_help" | tr '\n' ' ') $(sed -n '/^faults:/,$p' <<<"$radio_help" |
    awk 'NR > 1 { sub(/=N$/, "", $1); print $1 }' | tr '\n' ' ')"
gone=$(missing "$radio_words" "$(unescaped "$SOURCE_DIR/doc/kt4820-radio.1" | grep -oE -- '-?-?[a-z][a-z-]*' | tr '\n' ' ')")
check "kt4820-radio(1) names every option and fault of its --help${gone:+ (missing: ${gone//$'\n'/ })}" \
    test -z "$gone"

# The full screen's switches: both ways.
help_switches=$("$BIN" --help | grep -oE '/[A-Z][A-Z0-9]+\b' | tr '\n' ' ')
man_switches=$(grep -E '^\.(B|BR|TP) /[A-Z]' "$MAN1" | grep -oE '/[A-Z][A-Z0-9]+\b' | tr '\n' ' ')
both_ways "kt4820(1)" "switch" "--help" "$help_switches" "$man_switches"

# Configuration keys: every key --config lists is a KEYS entry of
# kt4820.conf(5), and every entry there a key it lists.
config_keys=$("$BIN" --config | awk '/^KEY / { on = 1; next } /^(no line left out|left out:)/ { on = 0 } on { print $1 }' |
    tr '\n' ' ')
page_keys=$(sed -n '/^\.SH KEYS/,/^\.SH /p' "$MAN5" | grep -A1 '^\.TP' | grep -oE '^\.B[IR]? [a-z0-9_]+' |
    awk '{ print $2 }' | tr '\n' ' ')
page_keys="$page_keys $(sed -n '/^\.SH KEYS/,/^\.SH /p' "$MAN5" | grep -oE '\\fR, \\fP[a-z0-9_]+' |
    sed 's/.*fP//' | tr '\n' ' ')"
check "kt4820 --config lists keys" test -n "$config_keys"
both_ways "kt4820.conf(5)" "key" "--config" "$config_keys" "$page_keys"

# The runnable blocks, each in a directory of its own holding tower.RVX, with
# a simulated radio on $PORT and the built programs first on PATH.
run_block() { # run_block NAME FILE
    local name=$1 file=$2 dir="$WORK/$1" output status
    mkdir -p "$dir/.config" "$dir/.local/share" "$dir/.local/state" "$dir/.cache"
    cp "$BUILD/Sample.RVX" "$dir/tower.RVX"
    start_radio "$name.radio"
    output=$(cd "$dir" && env -u KT4820_BACKUP_DIR HOME="$dir" XDG_CONFIG_HOME="$dir/.config" \
        XDG_DATA_HOME="$dir/.local/share" XDG_STATE_HOME="$dir/.local/state" \
        XDG_CACHE_HOME="$dir/.cache" KT4820_LOCK_DIR= PORT="$WORK/$name.radio" \
        KT4820_COM1="$WORK/$name.radio" PATH="$BUILD:$PATH" \
        timeout 120 bash -e "$file" 2>&1 </dev/null)
    status=$?
    stop_radio "$name.radio"
    [ "$status" -eq 0 ] || printf '%s\n--- ran:\n%s\n--- said:\n%s\n' "$name: exit $status" "$(cat "$file")" "$output"
    return "$status"
}

blocks=0
for doc in README.md doc/manual.md; do
    n=0
    while IFS= read -r -d '' block; do
        n=$((n + 1))
        blocks=$((blocks + 1))
        name="$(basename "$doc" .md)-$n"
        printf '%s' "$block" >"$WORK/$name.sh"
        first=$(sed -n '1p' "$WORK/$name.sh")
        check "$doc, runnable block $n ($first) runs" run_block "$name" "$WORK/$name.sh"
    done < <(awk '/^```sh runnable$/ { on = 1; text = ""; next }
                  on && /^```$/ { on = 0; printf "%s%c", text, 0; next }
                  on { text = text $0 "\n" }' "$SOURCE_DIR/$doc")
    check "$doc has a runnable block" test "$n" -gt 0
done

finish
