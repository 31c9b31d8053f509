#!/usr/bin/env bash
# The man pages as the build makes them from doc/: every page there is made
# (so a new one is checked here as soon as it is added), mandoc's lint finds
# nothing in any of them, and each header names the project's version and
# the date of the newest debian/changelog entry, in a form mandoc reads.
source "$(dirname "$0")/../e2e/lib.sh"

SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v mandoc >/dev/null 2>&1; then
    echo "FAIL: mandoc is missing (scripts/setup.sh installs it: apt-get install mandoc)"
    exit 1
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
# " -- NAME <MAIL>  Fri, 25 Dec 2026 12:00:00 +0000" as 2026-12-25.
released=$(awk '/^ -- / {
        split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", m, " ")
        sub(/.*>  [A-Z][a-z][a-z], /, "")
        for (i = 1; i <= 12; i++) if (m[i] == $2) printf "%s-%02d-%02d", $3, i, $1
        exit }' "$SOURCE_DIR/debian/changelog")
check "debian/changelog's newest entry has a date" test -n "$released"

pages=0
for source in "$SOURCE_DIR"/doc/*.[1-9]; do
    page=$(basename "$source")
    made="$BUILD/doc/$page"
    pages=$((pages + 1))
    if [ ! -f "$made" ]; then
        fail "$page: the build made doc/$page"
        continue
    fi
    lint=$(mandoc -Tlint "$made" 2>&1)
    status=$?
    [ -z "$lint" ] || echo "$lint"
    check "$page: mandoc -Tlint finds nothing" test "$status" -eq 0 -a -z "$lint"
    check "$page: its header names version $version and date $released" \
        grep -qE "^\.TH [^ ]+ [1-9] \"$released\" \"kt4820 $version\" " "$made"
done
check "the pages of doc/ were found" test "$pages" -ge 2

finish
