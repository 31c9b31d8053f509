#!/usr/bin/env bash
# Static analysis: clang-tidy with the checks of .clang-tidy over every
# translation unit of a build's compile database (CMake writes it), many at
# once. Prints each finding once (a header's come from every file that
# includes it) and how many units were read; fails on any finding. The
# units are those under src/, tests/ and tools/, or under the folder given.
#   tools/tidy.sh BUILD_DIR [JOBS [FOLDER]]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tools/tidy.sh BUILD_DIR [JOBS]}
jobs=${2:-$(nproc)}
under=${3:-(src|tests|tools)}

runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy) || {
    echo "tidy: run-clang-tidy is needed (apt-get install clang-tidy)" >&2
    exit 1
}
if [ ! -f "$build/compile_commands.json" ]; then
    echo "tidy: $build/compile_commands.json not found: configure the build first" >&2
    exit 1
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT

"$runner" -p "$build" -j "$jobs" -quiet "$PWD/$under/" >"$log" 2>&1
status=$?
units=$(grep -cE "\"file\": \"$PWD/$under/" "$build/compile_commands.json")
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error): ' | sort -u)
if [ -n "$findings" ]; then
    echo "$findings"
    echo "tidy: $(echo "$findings" | wc -l) findings in $units translation units"
    exit 1
fi
if [ "$status" -ne 0 ]; then
    sed 's/\x1b\[[0-9;]*m//g' "$log" | tail -30
    echo "tidy: clang-tidy failed"
    exit 1
fi
echo "tidy: $units translation units, no findings"
