#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a set time (first argument or
# FUZZ_SECONDS, default 20) from the seeds in tests/fuzz/corpus. A crash fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-20}}
build=build-fuzz

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ is needed (apt-get install clang)" >&2
    exit 1
fi
cmake -S . -B "$build" -G "Unix Makefiles" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g" -DKT4820_FUZZ=ON -DKT4820_TESTS=OFF -DKT4820_SANITIZE=ON -DKT4820_WERROR=ON >/dev/null
targets=$(cd tests/fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target $targets

# One target, in a directory of its own: its log, and what it found copied
# here when it fails.
run_one() {
    local t=$1 name=${1#fuzz_} work
    work=$(mktemp -d)
    mkdir -p "$work/corpus"
    cp -r tests/fuzz/corpus/"$name"/. "$work/corpus/" 2>/dev/null || true
    if ! (cd "$work" && "$OLDPWD/$build/tests/fuzz/$t" -max_total_time="$seconds" -max_len=4096 \
            -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 corpus >"$work/log" 2>&1); then
        echo "fuzz: $t FAILED"
        tail -50 "$work/log"
        cp "$work"/crash-* "$work"/timeout-* . 2>/dev/null || true
        rm -rf "$work"
        return 1
    fi
    echo "fuzz: $t for ${seconds}s: $(grep -E '^stat::number_of_executed_units' "$work/log" || echo 'no count')"
    rm -rf "$work"
}

# fontconfig's cache, which a PDF made on the way fills and only FcFini
# frees, is no leak of ours: the suppressions the tests use.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The targets run side by side (each is one process), so the whole takes
# about the time of one; each one's report is printed whole as it ends.
echo "fuzz: $(echo $targets | wc -w) targets for ${seconds}s each, side by side"
pids=()
for t in $targets; do
    run_one "$t" >"$build/$t.report" 2>&1 &
    pids+=("$!")
done
status=0
i=0
for t in $targets; do
    wait "${pids[$i]}" || status=1
    cat "$build/$t.report"
    i=$((i + 1))
done
exit $status
