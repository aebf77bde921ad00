#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Runs the whole test suite of a build again and again under load, to show that
# it holds on a slow, busy machine such as a two-core CI runner:
#   two-cores  ctest -j2 pinned to cores 0 and 1, every other core kept busy;
#   all-cores  twice as many tests at once as there are cores.
# Prints each run's time and every failure with the failing test's output, then
# a summary per mode; exits 1 when any run failed. Not part of CI: it takes long.
# Usage: tests/under-load.sh BUILD-DIR [RUNS (20)] [two-cores|all-cores|both (both)]
set -euo pipefail
build=$(realpath "$1")
runs=${2:-20}
modes=${3:-both}
[ "$modes" = both ] && modes="two-cores all-cores"
command -v taskset >/dev/null || { echo "needs taskset (util-linux)"; exit 2; }
[ -f "$build/CTestTestfile.cmake" ] || { echo "no test suite in $build"; exit 2; }
cores=$(nproc)
logs=$(mktemp -d)

busy=()
stop_busy() {
    if ((${#busy[@]})); then
        kill "${busy[@]}" 2>/dev/null || true
    fi
    busy=()
}
trap stop_busy EXIT

# Keeps every core but 0 and 1 busy; at the lowest priority, so that others
# working on the machine keep their share.
start_busy() {
    local cpu
    for cpu in $(seq 2 $((cores - 1))); do
        nice -n 19 taskset -c "$cpu" yes >/dev/null &
        busy+=($!)
    done
}

# Prints, for every test that failed in a ctest log, its name and its output.
print_failures() {
    awk '/^ *[0-9]+\/[0-9]+ Test +#/ { show = $0 !~ / Passed / && $0 !~ /Not Run|Skipped/ }
         /^ *Start +[0-9]+:/ || /^[0-9]+% tests passed/ { show = 0 }
         show { print "    " $0 }' "$1"
}

failures_total=0
for mode in $modes; do
    case $mode in
    two-cores) runner=(taskset -c "0,1" ctest -j2) ;; # one argument: taskset's list of cores
    all-cores) runner=(ctest -j $((2 * cores))) ;;
    *) echo "unknown mode $mode"; exit 2 ;;
    esac
    [ "$mode" = two-cores ] && start_busy
    failed_runs=0 times=()
    for run in $(seq "$runs"); do
        log=$logs/$mode-$run.log
        start=$(date +%s)
        status=0
        "${runner[@]}" --test-dir "$build" --output-on-failure >"$log" 2>&1 || status=$?
        seconds=$(($(date +%s) - start))
        times+=("$seconds")
        if ((status == 0)); then
            echo "$mode run $run/$runs: passed in $seconds s"
        else
            failed_runs=$((failed_runs + 1))
            echo "$mode run $run/$runs: FAILED in $seconds s:" \
                "$(sed 's/^[0-9]*://' "$build/Testing/Temporary/LastTestsFailed.log" 2>/dev/null | tr '\n' ' ')"
            print_failures "$log"
        fi
    done
    stop_busy
    sorted=$(printf '%s\n' "${times[@]}" | sort -n)
    total=$(IFS=+; echo $((${times[*]})))
    echo "== $mode: $runs runs, $failed_runs failed; suite time $(head -n1 <<<"$sorted")-$(tail -n1 <<<"$sorted") s," \
        "mean $((total / runs)) s (logs in $logs)"
    failures_total=$((failures_total + failed_runs))
done
((failures_total == 0))
