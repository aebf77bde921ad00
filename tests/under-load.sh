#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Runs the whole test suite again and again while a neighbour keeps half the
# cores busy at normal priority, as other work does on a shared CI runner, a
# build daemon or a developer's laptop:
#   all-cores  the suite as setup.sh runs it, one test per core, while half
#              of all the cores are kept busy;
#   two-cores  the suite pinned to cores 0 and 1, two tests at a time, sharing
#              them with a neighbour that keeps one of them busy.
# The busy loops run at normal priority: at nice 19 the scheduler would give
# them about 1.5% of a core beside the suite, which loads nothing.
# The suite is the test preset's (TINTSMITH_PRESET, dev by default), built
# first. Prints each run's time and every failure with the failing test's
# output, then a summary per mode; exits 1 when any run failed. Not part of
# CI: it takes long.
# Usage: tests/under-load.sh [RUNS (20)] [two-cores|all-cores|both (both)]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
modes=${2:-both}
[ "$modes" = both ] && modes="two-cores all-cores"
preset=${TINTSMITH_PRESET:-dev}
command -v taskset >/dev/null || { echo "needs taskset (util-linux)"; exit 2; }
cores=$(nproc)
((cores >= 2)) || { echo "needs two cores"; exit 2; }
cmake --build --preset "$preset" >/dev/null
logs=$(mktemp -d)

busy=()
stop_busy() {
    if ((${#busy[@]})); then
        kill "${busy[@]}" 2>/dev/null || true
    fi
    busy=()
}
trap stop_busy EXIT

# Starts COUNT busy loops at normal priority on the cores of LIST.
# Usage: start_busy COUNT LIST
start_busy() {
    local loop
    for ((loop = 0; loop < $1; loop++)); do
        taskset -c "$2" yes >/dev/null &
        busy+=($!)
    done
}

# Prints, for every test that failed in a ctest log, its name and its output.
print_failures() {
    awk '/^ *[0-9]+\/[0-9]+ Test +#/ { show = $0 !~ / Passed / && $0 !~ /Not Run|Skipped/ }
         /^ *Start +[0-9]+:/ || /^[0-9]+% tests passed/ { show = 0 }
         show { print "    " $0 }' "$1"
}

# The names of the tests a ctest log lists as failed, on one line.
failed_tests() {
    sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9]* - \([^ ]*\).*/\1/p' "$1" | tr '\n' ' '
}

failures_total=0
for mode in $modes; do
    case $mode in
    two-cores)
        runner=(taskset -c "0,1" ctest --preset "$preset" -j 2) # one argument: the list of cores
        start_busy 1 0,1
        ;;
    all-cores)
        runner=(ctest --preset "$preset" -j "$cores")
        start_busy $((cores / 2)) "0-$((cores - 1))"
        ;;
    *) echo "unknown mode $mode"; exit 2 ;;
    esac
    failed_runs=0 times=()
    for run in $(seq "$runs"); do
        log=$logs/$mode-$run.log
        start=$EPOCHSECONDS
        status=0
        "${runner[@]}" >"$log" 2>&1 || status=$?
        seconds=$((EPOCHSECONDS - start))
        times+=("$seconds")
        if ((status == 0)); then
            echo "$mode run $run/$runs: passed in $seconds s"
        else
            failed_runs=$((failed_runs + 1))
            echo "$mode run $run/$runs: FAILED in $seconds s: $(failed_tests "$log")"
            print_failures "$log"
        fi
    done
    stop_busy
    mapfile -t sorted < <(printf '%s\n' "${times[@]}" | sort -n)
    total=$(IFS=+; echo $((${times[*]})))
    echo "== $mode: $runs runs, $failed_runs failed; suite time ${sorted[0]}-${sorted[-1]} s," \
        "median ${sorted[runs / 2]} s, mean $((total / runs)) s (logs in $logs)"
    failures_total=$((failures_total + failed_runs))
done
((failures_total == 0))
