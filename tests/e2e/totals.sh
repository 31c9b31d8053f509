#!/usr/bin/env bash
# totals.sh BUILD_DIR: the checks of the end-to-end scripts (and of the
# package's and the man pages') that the last ctest run ran, added up from the line "N passed,
# N failed" each script ends with (in ctest's log of every test's output); a
# script that ran without that line is named, and counts as failed.
log="${1:?usage: totals.sh BUILD_DIR}/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
awk '
    /^[0-9]+\/[0-9]+ Test: (e2e|package|doc)\./ { name = $3; scripts++; seen[name] = 0 }
    name != "" && /^[0-9]+ passed, [0-9]+ failed$/ { passed += $1; failed += $3; seen[name] = 1 }
    /^<end of output>$/ { name = "" }
    END {
        for (n in seen) if (!seen[n]) { print "end-to-end: " n " gave no count"; missing++ }
        if (scripts > 0)
            printf "end-to-end: %d checks passed, %d failed, in %d scripts\n",
                   passed, failed + missing, scripts
    }' "$log"
